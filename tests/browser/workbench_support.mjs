// What the browser tests of gaugehost serve share: the server started and
// stopped as a user does, requests sent past the browser, and the page
// looked at as a user sees it (its lists, and the picture's pixels).
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { request } from "node:http";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";

// Linux's /proc: each process's parent and the CPU it has used, in clock ticks.
function processTable() {
  const table = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${name}/stat`, "latin1"); } catch { continue; } // ended meanwhile
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    table.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
  }
  return table;
}

// The CPU ticks used so far by the server and every process under it (the
// module's own process, and Wine's or qemu's where they run it).
// Where it runs in the Wine guest, only its stand-in here is counted.
export function serverTicks(pid) {
  const table = processTable();
  const tree = new Set([pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [child, { parent }] of table) {
      if (tree.has(parent) && !tree.has(child)) { tree.add(child); grown = true; }
    }
  }
  return [...tree].reduce((total, id) => total + (table.get(id)?.ticks ?? 0), 0);
}

// A panel of 60 gauges in `folder`, both modules in turn on a grid, the
// first a torvik 160 wide at 0, 0; its panel.cfg's path.
export function writeCrowdedPanel(folder) {
  const lines = Array.from({ length: 60 }, (_, i) => {
    const [x, y] = [(i % 6) * 170, Math.floor(i / 6) * 70];
    const gauge = `gauge${String(i).padStart(2, "0")}`;
    return i % 2 === 0 ? `${gauge}=torvik!TAVO_TORVIK, ${x}, ${y}, 160` : `${gauge}=selvane!SELVANE, ${x}, ${y}, 60`;
  });
  const file = join(folder, "panel.cfg");
  writeFileSync(file, ["[Window00]", "size_mm=1020", "visible=1", ...lines, ""].join("\r\n"));
  return file;
}

// Over `span` ms of an open page: the frames the server ran, how many of
// them the page's picture showed (by the frame numbers it carried), and the
// server's share of one core.
export async function countFrames(page, { server, port }, span) {
  await page.evaluate(() => {
    const picture = document.getElementById("picture");
    window.framesSeen = new Set();
    new MutationObserver(() => window.framesSeen.add(Number(picture.dataset.frame)))
      .observe(picture, { attributes: true, attributeFilter: ["data-frame"] });
  });
  const frameNow = async () => JSON.parse((await get(port, "/api/state")).body).frame;
  const ranBefore = await frameNow();
  const ticksBefore = serverTicks(server.pid);
  const started = performance.now();
  await page.waitForTimeout(span);
  const ranAfter = await frameNow();
  const seconds = (performance.now() - started) / 1000;
  const cpu = (serverTicks(server.pid) - ticksBefore) / 100 / seconds; // USER_HZ ticks
  await page.waitForTimeout(500); // for the last frames run to reach the page
  const seen = await page.evaluate(() => [...window.framesSeen]);
  const shown = seen.filter((frame) => frame > ranBefore && frame <= ranAfter).length;
  return { ran: ranAfter - ranBefore, shown, seconds, cpu };
}

// The folder for the files a server is to read. A server in the Wine guest
// sees only the source folder, so its test names one there
// (WORKBENCH_SERVER_TEMP); the browser keeps the system's temporary folder,
// where the path of its singleton socket stays within a socket's 107 bytes.
export function serverTempDir() {
  return process.env.WORKBENCH_SERVER_TEMP || tmpdir();
}

// Debian's chromium, headless, through playwright-core from `playwrightDir`.
export async function launchChromium(playwrightDir) {
  const { chromium } = await import(pathToFileURL(join(playwrightDir, "index.mjs")).href);
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
}

let catalogCacheFolder;
function catalogCache() {
  catalogCacheFolder ??= mkdtempSync(join(tmpdir(), "gaugehost-catalogs-"));
  return catalogCacheFolder;
}

// Starts `gaugehost serve` on a free port (through `runner` where one is
// needed); resolves with its address.
export function serve({ gaugehost, runner }, file, ...options) {
  const command = runner ? [runner, gaugehost] : [gaugehost];
  // Its Gauges folders' catalogs in a folder of the run's own, not the user's cache.
  const env = { ...process.env, GAUGEHOST_CACHE_DIR: process.env.GAUGEHOST_CACHE_DIR ?? catalogCache() };
  const server = spawn(command[0], [...command.slice(1), "serve", file, "--port", "0", ...options],
    { stdio: ["ignore", "pipe", "inherit"], env });
  let out = "";
  const started = new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const found = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve({ server, url: found[0], port: Number(found[1]) });
    });
    server.on("exit", (code) => reject(new Error(`gaugehost serve ended with ${code}: ${out}`)));
  });
  return started;
}

// Ctrl-C, as a user stops it: a clean exit, status 0.
export function stop({ server }) {
  return new Promise((resolve) => {
    server.removeAllListeners("exit");
    server.on("exit", (code, signal) => resolve({ code, signal }));
    server.kill("SIGINT");
  });
}

export function send(port, method, path, headers, body) {
  return new Promise((resolve, reject) => {
    const outgoing = request({ host: "127.0.0.1", port, method, path, headers }, (response) => {
      let text = "";
      response.on("data", (chunk) => (text += chunk));
      response.on("end", () => resolve({ status: response.statusCode, body: text }));
    }).on("error", reject);
    outgoing.end(body);
  });
}

export const get = (port, path, headers) => send(port, "GET", path, headers);

export async function element(page, place) {
  return page.locator(`#elements tr[data-place="${place}"] td:nth-child(4)`).textContent();
}

export async function waitForElement(page, place, expected) {
  await page.waitForFunction(([where, text]) => {
    const cell = document.querySelector(`#elements tr[data-place="${where}"] td:nth-child(4)`);
    return cell && cell.textContent.includes(text);
  }, [place, expected], { timeout: 10000 }).catch(async () => {
    assert.fail(`${place} should show ${expected}, shows ${await element(page, place)}`);
  });
}

// The picture's red, green and blue over a box of gauge pixels, row by row,
// once it shows a frame at least as new as the state that asked for it.
export async function pixels(page, x, y, width, height) {
  const frame = await page.evaluate(async () => (await (await fetch("/api/state")).json()).frame);
  await page.waitForFunction((f) => Number(document.getElementById("picture").dataset.frame) >= f, frame);
  return page.evaluate(([x, y, width, height]) => {
    const picture = document.getElementById("picture").getContext("2d");
    return [...picture.getImageData(x, y, width, height).data].filter((_, i) => i % 4 !== 3);
  }, [x, y, width, height]);
}

// The picture's mean colour over a box of gauge pixels, as pixels() finds it.
export async function meanColour(page, x, y, width, height) {
  const data = await pixels(page, x, y, width, height);
  const sum = [0, 0, 0];
  data.forEach((value, i) => { sum[i % 3] += value; });
  return sum.map((s) => s / (data.length / 3));
}

export async function clickGauge(page, x, y) {
  const area = await page.locator("#picture").boundingBox();
  const zoom = area.width / (await page.locator("#picture").evaluate((p) => p.width));
  const answered = page.waitForResponse((r) => r.url().endsWith("/api/click"));
  await page.mouse.click(area.x + (x + 0.5) * zoom, area.y + (y + 0.5) * zoom);
  assert.equal((await answered).status(), 200);
}

export async function setVariable(page, id, value) {
  const input = page.locator(`#variables input[data-id="${id}"]`);
  await input.click();
  await input.fill(String(value));
  const answered = page.waitForResponse((r) => r.url().endsWith("/api/set"));
  await input.press("Enter");
  assert.equal((await answered).status(), 200);
}

export async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1500, height: 900 } });
  page.on("pageerror", (error) => assert.fail(`the page failed: ${error.message}`));
  await page.goto(url);
  await page.waitForSelector("#picture[data-frame]");
  await page.waitForSelector("#variables input");
  return page;
}

