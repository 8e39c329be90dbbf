// The panel.cfg's windows edited in the workbench page, as a panel builder
// does it in Debian's chromium: the shown window's title, size, place,
// visibility and ident set in its settings box (each its own line of the
// file, the picture following at once), a window added over a bitmap of the
// panel's folder, picked from its small pictures, and taken out again, a blank
// one added at a size and colour; and, in a Panel folder without a
// panel.cfg, the panel started from a bitmap. Each case has a server and a
// page of its own.
//
// node window_edit_test.mjs PLAYWRIGHT_DIR DIST_DIR GAUGEHOST [RUNNER]
import { existsSync } from "node:fs";
import { after, afterEach, before, test } from "node:test";
import assert from "node:assert/strict";

import { endCase, readPanel, simulatorFolders, when } from "./panel_edit_support.mjs";
import { get, launchChromium, meanColour, openPage, serve } from "./workbench_support.mjs";

const [playwrightDir, dist, gaugehost, runner] = process.argv.slice(2);

const state = async (port) => JSON.parse((await get(port, "/api/state")).body);

// The state once `ready` holds for it; a failure naming `what` after 10 s.
async function stateWhen(port, ready, what) {
  const last = await when(() => state(port).catch(() => null), (each) => each !== null && ready(each));
  if (last && ready(last)) return last;
  assert.fail(`${what}; the state is ${JSON.stringify(last && { window: last.window, windows: last.windows })}`);
}

// The lines `after` has more often than `before`, and those it has less often, in their order.
function changedLines(before, after) {
  const [was, is] = [before, after].map((text) => text.split("\n"));
  const beyond = (lines, others) => {
    const left = new Map();
    for (const line of others) left.set(line, (left.get(line) ?? 0) + 1);
    return lines.filter((line) => {
      const count = left.get(line) ?? 0;
      left.set(line, count - 1);
      return count <= 0;
    });
  };
  return { added: beyond(is, was), removed: beyond(was, is) };
}

// A field typed into and sent with Enter, as one set_window.
async function typeSetting(page, id, value) {
  const answered = page.waitForResponse((r) => r.url().endsWith("/api/panel/set_window"));
  await page.locator(id).fill(value);
  await page.locator(id).press("Enter");
  assert.equal((await answered).status(), 200);
}

let browser;
let current; // the case's folders, server and page

before(async () => { browser = await launchChromium(playwrightDir); });
after(async () => { await browser?.close(); });

afterEach(() => endCase(current));

// The test panel served for editing, its page in edit mode.
async function editedPanel() {
  current = simulatorFolders(dist);
  current.original = readPanel(current.panelPath);
  current.served = await serve({ gaugehost, runner }, current.panelPath, "--edit", "--no-watch");
  current.port = current.served.port;
  current.page = await openPage(browser, current.served.url);
  await current.page.locator("#edit-mode").check();
  await current.page.locator("#window-settings").waitFor();
  return current;
}

test("the settings box sets the shown window's title, size, place, visibility and ident, each its own line", async () => {
  const { page, port, panelPath, original } = await editedPanel();
  await page.waitForFunction(() => document.getElementById("window-title").value === "Main Panel");
  await typeSetting(page, "#window-title", "Cockpit");
  await typeSetting(page, "#window-width", "500");
  await typeSetting(page, "#window-height", "200");
  // The picture follows at once: the window's new size.
  await stateWhen(port, (s) => s.width === 500 && s.height === 200 && s.windows[0].title === "Cockpit",
    "Window00 should be Cockpit, 500 x 200");
  await page.waitForFunction(() => document.getElementById("picture").width === 500 &&
    document.getElementById("picture").height === 200);
  // The nine places: the middle one, once the box shows the file's own, the bottom one.
  await page.waitForFunction(() => document.querySelector('#window-position button[data-place="7"]').classList.contains("chosen"));
  await page.locator('#window-position button[data-place="4"]').click();
  await stateWhen(port, (s) => s.windows[0].position === "4", "Window00 should be at place 4");
  await page.waitForFunction(() => document.querySelector('#window-position button[data-place="4"]').classList.contains("chosen"));
  await page.locator("#window-visible").uncheck();
  await stateWhen(port, (s) => s.windows[0].visible === false, "Window00 should be hidden at start");
  await typeSetting(page, "#window-ident", "");
  await stateWhen(port, (s) => s.windows[0].ident === null, "Window00 should have no ident");

  await page.locator("#save").click();
  await page.waitForFunction(() => document.getElementById("edit-state").textContent === "saved");
  assert.deepEqual(changedLines(original, readPanel(panelPath)), {
    added: ["Window00=Cockpit", "size_mm=500,200", "position=4", "visible=0"],
    removed: ["Window00=Main Panel", "size_mm=800", "position=7", "visible=1", "ident=MAIN_PANEL"],
  });
});

test("a window added over a bitmap picked from the list is shown, and taken out again", async () => {
  const { page, port, original } = await editedPanel();
  const bitmap = page.locator('#bitmap-list button[data-file="panel.bmp"]');
  await bitmap.waitFor();
  // Its small picture, from the server.
  await page.waitForFunction(() => document.querySelector('#bitmap-list button[data-file="panel.bmp"] img')?.naturalWidth === 160);
  await page.locator("#new-window-title").fill("Overhead");
  await bitmap.click();
  const added = await stateWhen(port, (s) => s.window === 2, "the new Window02 should be shown");
  assert.deepEqual(added.windows[2], { number: 2, title: "Overhead", visible: true, file: "panel.bmp",
    size_mm: [400, 160], position: null, ident: null, background_color: null });
  assert.equal(added.width, 400);
  await page.waitForFunction(() => document.getElementById("window-section").textContent === "[Window02]");
  const text = (await get(port, "/api/panel/text")).body;
  // With the blank line that parts it from the window before.
  assert.deepEqual(changedLines(original, text),
    { added: ["Window02=Overhead", "[Window02]", "file=panel.bmp", "size_mm=400,160", ""], removed: [] });

  await page.locator("#window-remove").click();
  const removed = await stateWhen(port, (s) => s.windows.length === 2, "Window02 should be gone");
  assert.equal(removed.window, 0);
  assert.equal((await get(port, "/api/panel/text")).body, original);
});

test("a blank window at a size and colour shows that colour", async () => {
  const { page, port } = await editedPanel();
  await page.locator("#blank-width").fill("300");
  await page.locator("#blank-height").fill("100");
  await page.locator("#blank-colour").fill("#2060a0");
  await page.locator("#add-blank").click();
  const added = await stateWhen(port, (s) => s.window === 2, "the blank Window02 should be shown");
  assert.deepEqual([added.width, added.height, added.windows[2].background_color], [300, 100, [0x20, 0x60, 0xa0]]);
  await page.waitForFunction(() => document.getElementById("picture").width === 300);
  const colour = await meanColour(page, 10, 10, 50, 50);
  assert.ok(colour.every((level, i) => Math.abs(level - [0x20, 0x60, 0xa0][i]) < 2), `the window shows ${colour}`);
});

test("in a Panel folder without a panel.cfg the page starts one from a bitmap and goes on editing it", async () => {
  current = simulatorFolders(dist, { withPanel: false });
  const { panelFolder, panelPath } = current;
  current.served = await serve({ gaugehost, runner }, panelFolder, "--edit");
  const { port } = current.served;
  const page = current.page = await browser.newPage({ viewport: { width: 1500, height: 900 } });
  page.on("pageerror", (error) => assert.fail(`the page failed: ${error.message}`));
  await page.goto(current.served.url);
  await page.locator("#new-panel").waitFor();
  assert.match(await page.locator("#module").textContent(), /panel\.cfg is not there yet/);
  await page.locator("#new-panel-title").fill("Trainer");
  const bitmap = page.locator('#new-panel-bitmaps button[data-file="Main.bmp"]');
  await bitmap.waitFor();
  assert.equal(existsSync(panelPath), false);
  await bitmap.click();

  // The server starts again on the new file; the page shows it, ready to edit.
  await page.waitForFunction(() => document.getElementById("picture").width === 400, null, { timeout: 30000 });
  assert.ok(await page.locator("#new-panel").isHidden());
  await page.locator("#edit-bar").waitFor();
  // In edit mode by itself: the panel was started to be edited.
  await page.waitForFunction(() => document.getElementById("edit-mode").checked &&
    !document.getElementById("edit-tools").hidden && document.querySelector("#catalog:not([hidden])"));
  assert.equal(readPanel(panelPath),
    "[Window Titles]\r\nWindow00=Trainer\r\n\r\n[Window00]\r\nfile=Main.bmp\r\nsize_mm=400,160\r\n");
  const served = await stateWhen(port, (s) => s.editing && s.windows?.[0]?.title === "Trainer", "the new panel should be served");
  assert.equal(served.height, 160);
});
