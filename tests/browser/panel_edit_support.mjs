// What the browser tests of the edit mode share: the test panel in
// simulator folders of its own, a server and a page in edit mode for each
// case, and the page driven and read as a panel builder does.
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, afterEach, before, beforeEach } from "node:test";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";

import { get, launchChromium, openPage, serve, stop } from "./workbench_support.mjs";

const fixturePanel = join(dirname(fileURLToPath(import.meta.url)), "..", "fixtures", "panel_fixture", "Aircraft",
  "Fixture", "Panel");

// The test panel in a simulator's folders of its own: its Gauges folder,
// three levels up, holds both modules and a file that is no module; for a
// new panel, the Panel folder holds only the panel's bitmap, as Main.bmp.
export function simulatorFolders(dist, { withPanel = true } = {}) {
  const root = mkdtempSync(join(tmpdir(), "panel-edit-"));
  const panelFolder = join(root, "Aircraft", "Fixture", "Panel");
  mkdirSync(panelFolder, { recursive: true });
  if (withPanel) cpSync(fixturePanel, panelFolder, { recursive: true });
  else copyFileSync(join(fixturePanel, "panel.bmp"), join(panelFolder, "Main.bmp"));
  mkdirSync(join(root, "Gauges"));
  for (const module of ["torvik.gau", "selvane.gau"]) copyFileSync(join(dist, module), join(root, "Gauges", module));
  writeFileSync(join(root, "Gauges", "notes.gau"), "not a module\n");
  return { root, panelFolder, panelPath: join(panelFolder, "panel.cfg") };
}

// Ctrl-C ends a case's server cleanly, whatever the case did; then its page and folders go.
export async function endCase({ served, page, root }) {
  const running = () => served.server.exitCode === null && served.server.signalCode === null;
  try {
    if (served) {
      assert.ok(running(), `the server ended by itself: ${served.server.exitCode ?? served.server.signalCode}`);
      assert.deepEqual(await stop(served), { code: 0, signal: null });
    }
  } finally {
    await page?.close();
    if (served && running()) served.server.kill("SIGKILL");
    if (root) rmSync(root, { recursive: true });
  }
}

export async function gauges(port) { return JSON.parse((await get(port, "/api/state")).body).gauges; }

// What `read` gives once `ready` holds for it, or after 10 s as it is.
export async function when(read, ready) {
  for (const deadline = Date.now() + 10000; ;) {
    const value = await read();
    if (ready(value) || Date.now() > deadline) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The gauges of the shown window once `ready` holds for them.
export async function gaugesWhen(port, ready, what) {
  const last = await when(() => gauges(port), ready);
  if (ready(last)) return last;
  assert.fail(`${what}; the gauges are ${JSON.stringify(last.map(({ key, name, x, y, width, height }) =>
    ({ key, name, x, y, width, height })))}`);
}
export const at = (list, key) => list.find((gauge) => gauge.key === key);

// Where a picture pixel lies on the page, at whatever zoom the page shows.
export async function pointAt(page, [x, y]) {
  const area = await page.locator("#picture").boundingBox();
  const zoom = area.width / (await page.locator("#picture").evaluate((p) => p.width));
  return [area.x + (x + 0.5) * zoom, area.y + (y + 0.5) * zoom];
}

export async function click(page, where, modifiers = []) {
  for (const key of modifiers) await page.keyboard.down(key);
  await page.mouse.click(...(await pointAt(page, where)));
  for (const key of modifiers) await page.keyboard.up(key);
}

// Once the page shows exactly these gauges selected.
export function selectedAre(page, keys) {
  return page.waitForFunction((expected) => JSON.stringify([...document.querySelectorAll("#frames .frame.selected")]
    .map((frame) => frame.dataset.gauge).sort()) === JSON.stringify(expected), [...keys].sort());
}

// The page's answer to an edit the action `run` makes, `actions` naming its route or routes ("place|batch").
export async function answered(page, actions, run) {
  const routes = actions.split("|").map((action) => "/api/panel/" + action);
  const answer = page.waitForResponse((r) => routes.some((route) => r.url().endsWith(route)));
  await run();
  const response = await answer;
  assert.equal(response.status(), 200, await response.text());
  return response.json();
}

// The middle of a gauge's corner handle, in picture pixels, read at once:
// the page draws its frames afresh as the state comes.
export function grip(page, key) {
  return page.evaluate((gauge) => {
    const handle = document.querySelector(`.frame[data-gauge="${gauge}"] .handle`).getBoundingClientRect();
    const area = document.getElementById("picture").getBoundingClientRect();
    return [Math.round(handle.x + handle.width / 2 - area.x), Math.round(handle.y + handle.height / 2 - area.y)];
  }, key);
}

// A drag with the mouse, in steps, from one picture pixel to another, the
// edit it sends (a place, or a batch for several gauges) answered.
export async function drag(page, from, to, modifiers = [], action = "place") {
  const area = await page.locator("#picture").boundingBox();
  await page.mouse.move(area.x + from[0] + 0.5, area.y + from[1] + 0.5);
  await page.mouse.down();
  for (const key of modifiers) await page.keyboard.down(key);
  await page.mouse.move(area.x + to[0] + 0.5, area.y + to[1] + 0.5, { steps: 5 });
  const answered = page.waitForResponse((r) => r.url().endsWith("/api/panel/" + action));
  await page.mouse.up();
  for (const key of modifiers) await page.keyboard.up(key);
  assert.equal((await answered).status(), 200);
}

// Once the page draws a gauge's frame from a state that has `place` (x, y,
// width, height): the page has taken in the edit's answer, so what the
// answer shows above the picture, which may move it, has been shown.
export function frameShows(page, key, place) {
  return page.waitForFunction(([gauge, end]) =>
    document.querySelector(`.frame[data-gauge="${gauge}"]`)?.title.endsWith(end),
  [key, `, ${place[0]}, ${place[1]}, ${place[2]} x ${place[3]}`]);
}

// The page's save button, answered with `status`.
export async function save(page, status = 200) {
  const saved = page.waitForResponse((r) => r.url().endsWith("/api/panel/save"));
  await page.locator("#save").click();
  assert.equal((await saved).status(), status);
}

// A save the page then shows as done.
export async function saved(page) {
  await save(page);
  await page.waitForFunction(() => document.getElementById("edit-state").textContent === "saved");
}

export const readPanel = (path) => readFileSync(path, "latin1");

// Each case of the file with simulator folders, a server and a page of its
// own, in edit mode, from the test panel as committed: the object returned
// holds the running case's (root, panelPath, original, served, port, page),
// and opens another page of its server in edit mode (openAnother), as a
// second tab, which the case closes.
// `watch`: the server watches the panel's files, as it does unless told not to.
export function panelForEachCase({ playwrightDir, dist, gaugehost, runner }, { watch = false } = {}) {
  const panel = {};
  let browser;
  before(async () => { browser = await launchChromium(playwrightDir); });
  after(async () => { await browser?.close(); });

  beforeEach(async () => {
    for (const key of Object.keys(panel)) delete panel[key];
    Object.assign(panel, simulatorFolders(dist));
    panel.original = readPanel(panel.panelPath);
    const { panelPath } = panel;
    // Not watched unless asked: an outside write must reach the save's 409, not a reload.
    panel.served = await serve({ gaugehost, runner }, panelPath, "--edit", ...(watch ? [] : ["--no-watch"]));
    panel.port = panel.served.port;
    const editingPage = async () => {
      const page = await openPage(browser, panel.served.url);
      await page.locator("#edit-bar").waitFor();
      await page.locator("#edit-mode").check();
      await page.locator('.frame[data-gauge="gauge00"]').waitFor();
      return page;
    };
    panel.page = await editingPage();
    panel.openAnother = editingPage;
  });

  afterEach(() => endCase(panel));
  return panel;
}
