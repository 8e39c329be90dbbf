"use strict";
// The status line under the picture, which nothing else writes.
function statusLine() {
  const line = $("status");
  return { say: (text) => { line.textContent = text; } };
}
