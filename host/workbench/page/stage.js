"use strict";
// The picture of the shown gauge or window, the mouse boxes over it, and a click on it sent as the gauge's own.
const cursors = { 1: "e-resize", 2: "w-resize", 5: "pointer" };
let zoom = 1, shownFrame = -1, boxesShown = "", loading = false;
// The pictures shown since the page opened: how fast the page really redraws.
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

function showPicture(frame) {
  if (frame === shownFrame || loading) return;
  loading = true;
  const next = new Image();
  next.onload = () => {
    const picture = $("picture");
    picture.src = next.src;
    picture.width = next.naturalWidth * zoom;
    picture.height = next.naturalHeight * zoom;
    picture.dataset.frame = frame;
    shownFrame = frame;
    window.framesShown += 1;
    loading = false;
  };
  next.onerror = () => { loading = false; };
  next.src = "/api/picture.png?frame=" + frame;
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
  const picture = $("picture");
  picture.width = picture.naturalWidth * zoom;
  picture.height = picture.naturalHeight * zoom;
  const boxes = JSON.parse(boxesShown || "[]");
  boxesShown = "";
  showBoxes(boxes);
  showFrames(true);
});
$("outline").addEventListener("change", (event) => $("boxes").classList.toggle("outlined", event.target.checked));
