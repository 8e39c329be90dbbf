// What the browser tests of gaugehost serve share: the server started and
// stopped as a user does, requests sent past the browser, and the page
// looked at as a user sees it (its lists, and the picture's pixels).
import { spawn } from "node:child_process";
import { request } from "node:http";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";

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

// Starts `gaugehost serve` on a free port (through `runner` where one is
// needed); resolves with its address.
export function serve({ gaugehost, runner }, file, ...options) {
  const command = runner ? [runner, gaugehost] : [gaugehost];
  const server = spawn(command[0], [...command.slice(1), "serve", file, "--port", "0", ...options],
    { stdio: ["ignore", "pipe", "inherit"] });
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
  return page.evaluate(async ([x, y, width, height]) => {
    const picture = document.getElementById("picture");
    // A picture given a new source draws the last one until it is decoded.
    await picture.decode().catch(() => {});
    const canvas = document.createElement("canvas");
    canvas.width = picture.naturalWidth;
    canvas.height = picture.naturalHeight;
    const context = canvas.getContext("2d");
    context.drawImage(picture, 0, 0);
    return [...context.getImageData(x, y, width, height).data].filter((_, i) => i % 4 !== 3);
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
  const zoom = area.width / (await page.locator("#picture").evaluate((p) => p.naturalWidth));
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

