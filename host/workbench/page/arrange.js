"use strict";
// Where gauges go when they are lined up, spread or snapped: plain arithmetic
// on rectangles {key, x, y, width, height} in the window's units, which the
// editor turns into edits.

// Each alignment: the rectangles moved so that one of their edges, or their
// centres, meet on the line the outermost of them gives.
const alignments = {
  left: (rects) => { const to = Math.min(...rects.map((r) => r.x)); return rects.map((r) => ({ ...r, x: to })); },
  right: (rects) => {
    const to = Math.max(...rects.map((r) => r.x + r.width));
    return rects.map((r) => ({ ...r, x: to - r.width }));
  },
  top: (rects) => { const to = Math.min(...rects.map((r) => r.y)); return rects.map((r) => ({ ...r, y: to })); },
  bottom: (rects) => {
    const to = Math.max(...rects.map((r) => r.y + r.height));
    return rects.map((r) => ({ ...r, y: to - r.height }));
  },
  "centre-x": (rects) => {
    const box = bounds(rects), centre = box.x + box.width / 2;
    return rects.map((r) => ({ ...r, x: Math.round(centre - r.width / 2) }));
  },
  "centre-y": (rects) => {
    const box = bounds(rects), centre = box.y + box.height / 2;
    return rects.map((r) => ({ ...r, y: Math.round(centre - r.height / 2) }));
  },
};

const axes = { x: { at: "x", size: "width" }, y: { at: "y", size: "height" } };

function bounds(rects) {
  const left = Math.min(...rects.map((r) => r.x)), top = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.width)), bottom = Math.max(...rects.map((r) => r.y + r.height));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

// The rectangles in their order along `axis`, the first and last kept where
// they are and the gaps between neighbours made even.
function distributed(rects, axis) {
  const { at, size } = axes[axis];
  const order = [...rects].sort((a, b) => a[at] - b[at]);
  const first = order[0], last = order[order.length - 1];
  const room = last[at] + last[size] - first[at] - order.reduce((sum, r) => sum + r[size], 0);
  const gap = room / (order.length - 1);
  let next = first[at];
  return order.map((r) => {
    const placed = { ...r, [at]: Math.round(next) };
    next += r[size] + gap;
    return placed;
  });
}

// The lines along `axis` a rectangle can snap by: its two edges and its centre.
function snapLines(rect, axis) {
  const { at, size } = axes[axis];
  return [rect[at], rect[at] + rect[size], rect[at] + rect[size] / 2];
}

// The nearest of `lines` to `line` within `reach`, as {offset, target}; null where none is that near.
function nearestLine(line, lines, reach) {
  let best = null;
  for (const target of lines) {
    const offset = target - line;
    if (Math.abs(offset) <= reach && (best === null || Math.abs(offset) < Math.abs(best.offset))) best = { offset, target };
  }
  return best;
}

// How far `moving` goes to put one of its lines on the nearest of `targets`
// (for each axis, a list of lines), within `reach`; else, with a `grid`
// size, its top left on the nearest grid line; 0 and no guide where neither
// holds. Guides are the target lines met: {x: ..} or {y: ..}.
function snappedMove(moving, { targets, reach, grid = 0 }) {
  const result = { dx: 0, dy: 0, guides: [] };
  for (const axis of ["x", "y"]) {
    const shift = axis === "x" ? "dx" : "dy";
    let best = null;
    for (const line of snapLines(moving, axis)) {
      const near = nearestLine(line, targets[axis], reach);
      if (near && (best === null || Math.abs(near.offset) < Math.abs(best.offset))) best = near;
    }
    if (best !== null) {
      result[shift] = Math.round(best.offset);
      result.guides.push({ [axis]: best.target });
    } else if (grid > 0) {
      result[shift] = Math.round(moving[axis] / grid) * grid - moving[axis];
    }
  }
  return result;
}

// Where one moving edge (a resized gauge's right or bottom) snaps along
// `axis`, by the same rules: {at, guide} (no guide for the grid), or null.
function snappedLine(line, axis, { targets, reach, grid = 0 }) {
  const near = nearestLine(line, targets[axis], reach);
  if (near) return { at: Math.round(near.target), guide: { [axis]: near.target } };
  if (grid > 0) return { at: Math.round(line / grid) * grid, guide: null };
  return null;
}

// What a moving group snaps to: the window's edges, and the edges and
// centres of the gauges that stay.
function snapTargets(window, staying) {
  const targets = { x: [0, window.width], y: [0, window.height] };
  for (const rect of staying) {
    targets.x.push(...snapLines(rect, "x"));
    targets.y.push(...snapLines(rect, "y"));
  }
  return targets;
}
