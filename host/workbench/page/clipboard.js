"use strict";
// Copy, paste and duplicate through the system's clipboard, as panel.cfg
// gauge lines: Copy writes the selected gauges' lines as text, which any
// program can paste; Paste takes gauge lines from any program, each read
// and checked by the server as the file's reader and an add take them, and
// adds those that read as one batch, into the shown window, whichever it is,
// kept inside it. The copies come out selected.

// How far a paste steps right and down from gauges of the same name at the same places, so that none hides another.
const pasteStep = 10;

// A gauge's line as panel.cfg writes it: gaugeNN=NAME, X, Y, WIDTH, HEIGHT[, PARAMETER].
function gaugeLine({ key, name, x, y, width, height, parameter }) {
  const fields = [x, y];
  if (width > 0 && height > 0) fields.push(width, height);
  if (parameter !== undefined && fields.length === 4) fields.push(parameter);
  return `${key}=${name}, ${fields.join(", ")}`;
}

// `gauges` moved into a window `width` x `height` as a whole where they fit
// along an axis, each into it alone where they do not; one larger than the
// window goes to its top left. Sizes not known count as 0.
function keptInside(gauges, width, height) {
  const larger = gauges.filter((gauge) => (gauge.width ?? 0) > width || (gauge.height ?? 0) > height);
  const rest = gauges.filter((gauge) => !larger.includes(gauge));
  const box = rest.length ? bounds(rest.map((g) => ({ x: g.x, y: g.y, width: g.width ?? 0, height: g.height ?? 0 }))) : null;
  const into = (at, size, room, groupAt, groupSize) => {
    if (groupSize <= room) return at + Math.min(Math.max(0, groupAt), room - groupSize) - groupAt;
    return Math.min(Math.max(0, at), room - size);
  };
  return {
    larger,
    gauges: gauges.map((gauge) => (larger.includes(gauge) ? { ...gauge, x: 0, y: 0 } : {
      ...gauge,
      x: into(gauge.x, gauge.width ?? 0, width, box.x, box.width),
      y: into(gauge.y, gauge.height ?? 0, height, box.y, box.height),
    })),
  };
}

function clipboardView({ status, editor }) {
  // The selected gauges as their frames have them, which an edit not yet in the state has moved already.
  function copiedGauges() {
    return [...editor.selection()].filter((key) => editor.placement(key) && editor.frameOf(key)).map((key) => {
      const frame = editor.frameOf(key);
      return { key, name: editor.placement(key).name, ...rectOf(frame), parameter: frame.dataset.parameter || undefined };
    });
  }

  const copiedText = () => copiedGauges().map((gauge) => gaugeLine(gauge) + "\r\n").join("");
  const copiedSay = (count) => status.say(`copied ${count} gauge${count === 1 ? "" : "s"} as panel.cfg lines`);

  // The Copy button: the browser's clipboard API, which needs no key event.
  async function copySelected() {
    const count = editor.selection().size;
    if (count === 0) return;
    try {
      await navigator.clipboard.writeText(copiedText());
      copiedSay(count);
    } catch (error) {
      status.fail(`the browser keeps the clipboard from the page (${error.message}): press Ctrl+C instead`);
    }
  }

  // `gauges` added to the shown window as one batch, `offset` units right and down of where they were.
  async function addCopies(gauges, offset, refused = []) {
    const shown = editor.shown();
    const window = shown.window;
    const stepped = gauges.map((gauge) => ({ ...gauge, x: gauge.x + offset, y: gauge.y + offset }));
    const edits = stepped.map(({ name, x, y, width, height, parameter }) => {
      const add = { edit: "add", window, name, x, y };
      // A gauge drawn as a box has no size of its own to keep.
      if (width > 0 && height > 0) Object.assign(add, { width, height });
      if (parameter !== undefined && add.height !== undefined) add.parameter = parameter;
      return add;
    });
    const answer = edits.length ? await editor.edit("batch", { edits }) : null;
    if (answer) editor.select(answer.added);
    return answer;
  }

  // The server's reading of `text`'s lines for `window`, in as many requests
  // as the workbench's limit on one asks, numbered as the text's; null, with
  // the reason said, where it cannot be read.
  async function readLines(window, text) {
    const lines = text.split(/\r\n|\r|\n/), read = { gauges: [], refused: [] };
    const bodySize = (part) => new TextEncoder().encode(JSON.stringify({ window, text: part.join("\n") })).length;
    // Far from the limit a part is built a line at a time: its JSON grows by each line's and a line end.
    const room = editor.requestLimit() - 64;
    let first = 0;
    while (first < lines.length) {
      let end = first, size = bodySize([]);
      while (end < lines.length && size + bodySize([lines[end]]) - bodySize([]) + 2 <= room) {
        size += bodySize([lines[end]]) - bodySize([]) + 2;
        ++end;
      }
      if (end === first) {
        read.refused.push({ line: first + 1, text: lines[first].slice(0, 40) + "…",
          reason: "longer than the workbench takes in one request" });
        first += 1;
        continue;
      }
      try {
        const part = await api("/api/panel/gauge_lines", { window, text: lines.slice(first, end).join("\n") });
        read.gauges.push(...part.gauges.map((gauge) => ({ ...gauge, line: gauge.line + first })));
        read.refused.push(...part.refused.map((line) => ({ ...line, line: line.line + first })));
      } catch (error) {
        status.fail(error.message);
        return null;
      }
      first = end;
    }
    return read;
  }

  // Gauge lines from any program: those that read placed inside the shown
  // window; where a gauge of the same name is at the place of one, the
  // paste steps on until none is, so that a copy pasted into its own window
  // lies beside it.
  async function pasteText(text) {
    const shown = editor.shown();
    if (!shown) return;
    const read = await readLines(shown.window, text);
    if (!read) return;
    const sized = read.gauges.map((gauge) => {
      const same = shown.gauges.find((each) => each.name.toLowerCase() === gauge.name.toLowerCase());
      // A line without its size: the size a gauge of that name has here, where one is.
      const width = gauge.width ?? same?.width, height = gauge.height ?? (gauge.width !== null && same
        ? Math.round(gauge.width * same.height / same.width) : same?.height);
      return { name: gauge.name, x: gauge.x, y: gauge.y, width, height, parameter: gauge.parameter ?? undefined,
        line: gauge.line };
    });
    const inside = keptInside(sized, shown.width, shown.height);
    // The window's gauges as their frames have them, which edits not yet in the state have moved or taken out.
    const there = editor.frames().map((frame) => ({ name: editor.placement(frame.dataset.gauge)?.name, ...rectOf(frame) }));
    const hides = (offset) => inside.gauges.some((gauge) => there.some((each) => each.name === gauge.name &&
      each.x === gauge.x + offset && each.y === gauge.y + offset));
    let offset = 0;
    while (hides(offset) && offset < 100 * pasteStep) offset += pasteStep;
    const fitted = keptInside(inside.gauges.map((g) => ({ ...g, x: g.x + offset, y: g.y + offset })), shown.width,
      shown.height);
    const words = read.refused.map((line) => `line ${line.line} (${JSON.stringify(line.text)}): ${line.reason}`);
    for (const gauge of inside.larger) {
      words.push(`${gauge.name} is larger than the window (${shown.width} x ${shown.height}): placed at its top left`);
    }
    const answer = await addCopies(fitted.gauges, 0);
    if (!answer && fitted.gauges.length) return; // the refusal is said
    const added = answer ? `pasted ${answer.added.length} gauge${answer.added.length === 1 ? "" : "s"}` : "pasted nothing";
    // Lines refused or a gauge moved to the window's corner: said so that it stands out.
    (words.length ? status.fail : status.say)([added, ...words].join("; "));
  }

  // The Paste button: the browser's clipboard API, which asks the user first.
  async function paste() {
    try {
      await pasteText(await navigator.clipboard.readText());
    } catch (error) {
      status.fail(`the browser keeps the clipboard from the page (${error.message}): press Ctrl+V instead`);
    }
  }

  // A copy of each selected gauge beside it, the clipboard left as it was.
  async function duplicateSelected() {
    if (editor.selection().size > 0) await addCopies(copiedGauges(), pasteStep);
  }

  // Ctrl+C and Ctrl+V, and the browser's Copy and Paste: the events carry
  // the system's clipboard. A field being typed in keeps its own; the one
  // typed in is the focused one, not the event's target, which is where
  // the page's text selection last was (a field left since, too).
  const forGauges = () => editor.editing() && !document.activeElement?.matches("input:not([type=checkbox]), textarea");
  document.addEventListener("copy", (event) => {
    if (!forGauges() || editor.selection().size === 0) return;
    event.preventDefault();
    event.clipboardData.setData("text/plain", copiedText());
    copiedSay(editor.selection().size);
  });
  document.addEventListener("paste", (event) => {
    if (!forGauges()) return;
    event.preventDefault();
    pasteText(event.clipboardData.getData("text/plain"));
  });

  $("copy").addEventListener("click", copySelected);
  $("paste").addEventListener("click", paste);
  $("duplicate").addEventListener("click", duplicateSelected);
  return { copySelected, paste, duplicateSelected };
}
