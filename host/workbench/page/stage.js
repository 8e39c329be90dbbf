"use strict";
// The picture of the shown gauge or window, the mouse boxes over it, and a
// click on it sent as the gauge's own; the one place that turns the pointer
// into the picture's pixels, at the zoom.
const cursors = { 1: "e-resize", 2: "w-resize", 5: "pointer" };

function stageView({ status }) {
  const stage = $("stage"), canvas = $("picture"), layer = $("boxes");
  const context = canvas.getContext("2d");
  // drawShown: the server's draw the picture shows; 0 for none.
  let zoom = 1, frameShown = -1, drawShown = 0, boxes = [], boxesKey = "", editing = false;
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

  // The picture at the zoom: its pixels doubled or not.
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
  $("zoom").addEventListener("change", (event) => {
    zoom = event.target.checked ? 2 : 1;
    sizePicture();
    boxesKey = "";
    showBoxes(boxes);
    for (const then of zoomed) then();
  });
  $("outline").addEventListener("change", (event) => layer.classList.toggle("outlined", event.target.checked));

  return {
    showPicture, showBoxes, unitsAt,
    zoom: () => zoom,
    drawShown: () => drawShown,
    // Another load's draws: the next picture comes whole.
    forgetDraw: () => { drawShown = 0; },
    hide: (hidden) => { stage.style.display = hidden ? "none" : ""; },
    setEditing: (on) => { editing = on; stage.classList.toggle("editing", on); },
    whenZoomed: (then) => zoomed.push(then),
  };
}

function pngOf(base64) {
  const text = atob(base64), bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return new Blob([bytes], { type: "image/png" });
}
