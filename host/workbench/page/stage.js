"use strict";
// The picture of the shown gauge or window, the mouse boxes over it, and a click on it sent as the gauge's own.
const cursors = { 1: "e-resize", 2: "w-resize", 5: "pointer" };
// shownDraw: the server's draw the picture shows; 0 for none.
let zoom = 1, shownFrame = -1, shownDraw = 0, boxesShown = "";
// The frames shown since the page opened: how many of the server's the page really shows.
window.framesShown = 0;

function showBoxes(boxes) {
  const key = JSON.stringify(boxes);
  if (key === boxesShown) return;
  boxesShown = key;
  const layer = $("boxes");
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
  const canvas = $("picture");
  if (canvas.width !== picture.width || canvas.height !== picture.height) {
    canvas.width = picture.width;
    canvas.height = picture.height;
    sizePicture();
  }
  const context = canvas.getContext("2d");
  for (const [tile, bitmap] of decoded) {
    context.drawImage(bitmap, tile.x, tile.y);
    bitmap.close();
  }
  shownDraw = picture.draw;
  if (frame !== shownFrame) {
    shownFrame = frame;
    canvas.dataset.frame = frame;
    window.framesShown += 1;
  }
}

function pngOf(base64) {
  const text = atob(base64), bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return new Blob([bytes], { type: "image/png" });
}

// The picture at the zoom: its pixels doubled or not.
function sizePicture() {
  const canvas = $("picture");
  canvas.style.width = canvas.width * zoom + "px";
  canvas.style.height = canvas.height * zoom + "px";
}

function unitsAt(event) {
  const area = $("picture").getBoundingClientRect();
  return { x: Math.floor((event.clientX - area.left) / zoom), y: Math.floor((event.clientY - area.top) / zoom) };
}

$("stage").addEventListener("click", async (event) => {
  if (editMode) return; // in edit mode a click selects, moves or adds a gauge
  const area = $("picture").getBoundingClientRect();
  const x = Math.floor((event.clientX - area.left) / zoom), y = Math.floor((event.clientY - area.top) / zoom);
  try {
    const result = await api("/api/click", { x, y });
    $("status").textContent = result.record === null ? `the click at ${x},${y} is in no mouse box` : "";
  } catch (error) {
    $("status").textContent = error.message;
  }
});
$("zoom").addEventListener("change", (event) => {
  zoom = event.target.checked ? 2 : 1;
  sizePicture();
  const boxes = JSON.parse(boxesShown || "[]");
  boxesShown = "";
  showBoxes(boxes);
  showFrames(true);
});
$("outline").addEventListener("change", (event) => $("boxes").classList.toggle("outlined", event.target.checked));
