"use strict";
// The picture of the shown gauge or window, the mouse boxes over it, and a
// click on it sent as the gauge's own; the one place that turns the pointer
// into the picture's pixels, at the zoom. The zoom goes from 50 % to 400 %,
// by its steps or to fit the page, and Ctrl+wheel and Ctrl+plus/minus keep
// the point under the pointer where it is.
const cursors = { 1: "e-resize", 2: "w-resize", 5: "pointer" };
const zoomSteps = [0.5, 0.75, 1, 1.5, 2, 3, 4];
const leastZoom = zoomSteps[0], mostZoom = zoomSteps[zoomSteps.length - 1];

function stageView({ status }) {
  const stage = $("stage"), viewport = $("viewport"), canvas = $("picture"), layer = $("boxes"), zoomPicker = $("zoom");
  const context = canvas.getContext("2d");
  // drawShown: the server's draw the picture shows; 0 for none.
  let zoom = 1, frameShown = -1, drawShown = 0, boxes = [], boxesKey = "", editing = false;
  let pointer = null; // where the pointer last was over the picture, in the page
  const zoomed = [];

  function showBoxes(next) {
    const key = JSON.stringify(next);
    if (key === boxesKey) return;
    boxesKey = key;
    boxes = next;
    layer.replaceChildren();
    for (const box of boxes) {
      const div = document.createElement("div");
      div.className = "box";
      Object.assign(div.style, { left: box.x * zoom + "px", top: box.y * zoom + "px",
        width: box.width * zoom + "px", height: box.height * zoom + "px", cursor: cursors[box.cursor] || "crosshair" });
      div.dataset.record = box.record;
      div.title = (box.gauge ? box.gauge + ", " : "") + "mouse record " + box.record + ", cursor " + box.cursor;
      layer.appendChild(div);
    }
  }

  // The picture comes as the tiles changed since the draw shown, PNGs in
  // base64; all of a draw's are decoded before any is painted, so that the
  // page never shows half of a frame. The canvas keeps the rest.
  async function showPicture(picture, frame) {
    const decoded = await Promise.all(picture.tiles.map(async (tile) => [tile, await createImageBitmap(pngOf(tile.png))]));
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
      sizePicture();
    }
    for (const [tile, bitmap] of decoded) {
      context.drawImage(bitmap, tile.x, tile.y);
      bitmap.close();
    }
    drawShown = picture.draw;
    if (frame !== frameShown) {
      frameShown = frame;
      canvas.dataset.frame = frame;
    }
  }

  // The picture at the zoom, each of its pixels so many of the page's.
  function sizePicture() {
    canvas.style.width = canvas.width * zoom + "px";
    canvas.style.height = canvas.height * zoom + "px";
  }

  function unitsAt(event) {
    const area = canvas.getBoundingClientRect();
    return { x: Math.floor((event.clientX - area.left) / zoom), y: Math.floor((event.clientY - area.top) / zoom) };
  }

  stage.addEventListener("click", async (event) => {
    if (editing) return; // in edit mode a click selects, moves or adds a gauge
    const { x, y } = unitsAt(event);
    try {
      const result = await api("/api/click", { x, y });
      status.say(result.record === null ? `the click at ${x},${y} is in no mouse box` : "");
    } catch (error) {
      status.fail(error.message);
    }
  });
  // The zoom `to`, the point of the picture at `anchor` (a place in the
  // page: the pointer, else the middle of what shows) kept under it.
  function setZoom(to, anchor) {
    to = Math.min(mostZoom, Math.max(leastZoom, to));
    const shown = viewport.getBoundingClientRect();
    const at = anchor ?? { clientX: shown.left + shown.width / 2, clientY: shown.top + shown.height / 2 };
    const area = canvas.getBoundingClientRect();
    const unitX = (at.clientX - area.left) / zoom, unitY = (at.clientY - area.top) / zoom;
    zoom = to;
    sizePicture();
    // The picture's own scrolling first; what it cannot take, the page's.
    const drift = () => {
      const now = canvas.getBoundingClientRect();
      return [now.left + unitX * to - at.clientX, now.top + unitY * to - at.clientY];
    };
    const [dx, dy] = drift();
    viewport.scrollLeft += dx;
    viewport.scrollTop += dy;
    window.scrollBy(...drift());
    showZoom();
    boxesKey = "";
    showBoxes(boxes);
    for (const then of zoomed) then();
  }

  // The picker shows the zoom, a step of it or the one fitting the page.
  function showZoom() {
    const fitted = zoomPicker.querySelector("option.fitted");
    if (fitted && Number(fitted.value) !== zoom) fitted.remove();
    let option = [...zoomPicker.options].find((each) => Number(each.value) === zoom);
    if (!option) {
      option = new Option(Math.round(zoom * 100) + " %", String(zoom));
      option.className = "fitted";
      const after = [...zoomPicker.options].find((each) => Number(each.value) > zoom);
      zoomPicker.add(option, after ?? null);
    }
    zoomPicker.value = option.value;
  }

  // The next step in or out from the zoom.
  const stepped = (inwards) => (inwards ? zoomSteps.find((step) => step > zoom) ?? mostZoom
    : [...zoomSteps].reverse().find((step) => step < zoom) ?? leastZoom);

  // As large as the room beside the page's other parts allows, the whole
  // picture seen: the picture's box may be at most 75 % of the page's height.
  function fit() {
    if (canvas.width === 0 || canvas.height === 0) return;
    const page = document.documentElement.clientWidth, left = viewport.getBoundingClientRect().left + window.scrollX;
    const side = $("side").offsetWidth;
    const room = { width: Math.min(page - left - (side ? side + 48 : 24), page - 420) - 2, height: window.innerHeight * 0.75 - 2 };
    setZoom(Math.min(room.width / canvas.width, room.height / canvas.height));
  }

  zoomPicker.replaceChildren(...zoomSteps.map((step) => new Option(step * 100 + " %", String(step))));
  zoomPicker.value = "1";
  zoomPicker.addEventListener("change", () => {
    setZoom(Number(zoomPicker.value));
    zoomPicker.blur(); // the keys are the gauges' again
  });
  $("zoom-in").addEventListener("click", () => setZoom(stepped(true)));
  $("zoom-out").addEventListener("click", () => setZoom(stepped(false)));
  $("zoom-fit").addEventListener("click", fit);
  viewport.addEventListener("pointermove", (event) => { pointer = { clientX: event.clientX, clientY: event.clientY }; });
  viewport.addEventListener("pointerleave", () => { pointer = null; });
  viewport.addEventListener("wheel", (event) => {
    if (!event.ctrlKey || event.deltaY === 0) return;
    event.preventDefault(); // the picture zooms, not the page
    setZoom(stepped(event.deltaY < 0), event);
  }, { passive: false });
  document.addEventListener("keydown", (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const inwards = event.key === "+" || event.key === "=" ? true : event.key === "-" ? false : null;
    if (inwards === null) return;
    event.preventDefault();
    setZoom(stepped(inwards), pointer);
  });
  $("outline").addEventListener("change", (event) => layer.classList.toggle("outlined", event.target.checked));

  return {
    showPicture, showBoxes, unitsAt,
    zoom: () => zoom,
    drawShown: () => drawShown,
    // Another load's draws: the next picture comes whole.
    forgetDraw: () => { drawShown = 0; },
    hide: (hidden) => { stage.style.display = hidden ? "none" : ""; },
    setEditing: (on) => {
      editing = on;
      stage.classList.toggle("editing", on);
      document.body.classList.toggle("editing", on);
    },
    whenZoomed: (then) => zoomed.push(then),
  };
}

function pngOf(base64) {
  const text = atob(base64), bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return new Blob([bytes], { type: "image/png" });
}
