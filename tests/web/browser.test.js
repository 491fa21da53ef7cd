// The browser build (build/web/site) in Debian's chromium, emulating a phone: it starts, shows its first frame,
// goes from the splash through the language popup, the garage and the level selection to level 1 by touch, holds
// the gas with one finger while a second comes and goes, completes the level (the autopilot drives through the
// same controls), keeps the profile across a reload, and on level 3 holds the gas and turns the wheel at once.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');

const repository = path.resolve(__dirname, '../..');
const site = process.env.VELMORA_WEB_SITE || path.join(repository, 'build/web/site');
const screenshots = process.env.VELMORA_WEB_SCREENSHOTS;  // a folder: the test saves what it saw there
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// A static server for the build folder, on a free port of localhost.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(folder)) { response.writeHead(403).end(); return; }
    fs.readFile(file, (error, data) => {
      if (error) { response.writeHead(404).end(); return; }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.VELMORA_CHROMIUM || '/usr/bin/chromium',
    // The closed network refuses Chromium's own connections; these keep it from trying.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist'],
  });
}

// Waits until `check(trace)` holds for the game's trace line, polling it.
async function waitForTrace(page, check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await page.evaluate(() => window.velmora.trace());
    if (last && check(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last trace: ${JSON.stringify(last)}`);
}

async function widgetCenter(page, widget, timeoutMs = 15000) {
  const handle = await page.waitForFunction((name) => window.velmora.widgetCenter(name), widget, { timeout: timeoutMs });
  return handle.jsonValue();
}

// Taps a widget once it is shown, as a finger would.
async function tap(page, widget) {
  const centre = await widgetCenter(page, widget);
  await page.touchscreen.tap(centre.x, centre.y);
  await page.waitForTimeout(300);
}

// A test ad on screen (the app-open ad when the page comes back to the front, an interstitial) is closed as a
// player would, once its close button counts down.
async function closeAds(page, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const close = await page.evaluate(() => window.velmora.widgetCenter('TestAds/FullScreen/Close'));
    if (!close) return;
    await page.touchscreen.tap(close.x, close.y);
    await page.waitForTimeout(500);
  }
  assert.fail('a test ad stayed open');
}

async function shot(page, name) {
  if (!screenshots) return;
  fs.mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: path.join(screenshots, name), scale: 'css' });
}

// Touch points through the DevTools protocol: Playwright's own touchscreen has one finger only.
function touches(cdp) {
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
  });
  return { start: (points) => send('touchStart', points), move: (points) => send('touchMove', points), end: () => send('touchEnd', []) };
}

test('the browser build plays level 1 on an emulated phone, keeps the profile and steers with gas and wheel at once', { timeout: 300000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no build in ${site}: run scripts/web.sh`);
  const server = await serve(site);
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  const context = await browser.newContext({
    viewport: { width: 393, height: 851 }, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (/\[(error|warning)\]/.test(message.text())) { errors.push(message.text()); console.log(message.text()); } });
  const url = `http://127.0.0.1:${server.address().port}/`;

  await page.goto(url);
  await page.waitForFunction(() => window.velmora.ready, null, { timeout: 30000 });
  const firstFrameMs = await page.evaluate(() => window.velmora.firstFrameMs);
  t.diagnostic(`start to first frame: ${Math.round(firstFrameMs)} ms`);

  // The canvas fills the screen at the device's pixels, and the interface sees that size.
  const canvas = await page.evaluate(() => {
    const element = document.getElementById('canvas');
    return { width: element.width, height: element.height, cssWidth: element.clientWidth, cssHeight: element.clientHeight };
  });
  assert.deepEqual([canvas.cssWidth, canvas.cssHeight], [393, 851]);
  assert.ok(Math.abs(canvas.width - 393 * 2.75) <= 1 && Math.abs(canvas.height - 851 * 2.75) <= 1, JSON.stringify(canvas));

  // Splash, then the garage after its loading time.
  await waitForTrace(page, (line) => line.scene === 'SplashScene', 'the splash');
  await shot(page, 'web-splash.png');
  await waitForTrace(page, (line) => line.scene === 'GarageScene', 'the garage');
  await widgetCenter(page, 'GarageCanvas/PupSelectLanguage/Panel/Confirm');
  await page.waitForTimeout(500);
  await closeAds(page);
  // A new player picks a language first; then Play opens the level selection.
  await tap(page, 'GarageCanvas/PupSelectLanguage/Panel/Languages/English');
  await tap(page, 'GarageCanvas/PupSelectLanguage/Panel/Confirm');
  await widgetCenter(page, 'GarageCanvas/MainMenu/BottomBar/btnPlay');
  await shot(page, 'web-garage.png');
  await tap(page, 'GarageCanvas/MainMenu/BottomBar/btnPlay');
  await tap(page, 'GarageCanvas/pupSelectLevel/Panel/Page/Levels/Level1');
  // A new player tries the wheel and the buttons on a straight before level 1; skipped here.
  await waitForTrace(page, (line) => line.scene === 'ControlChooser', 'the control chooser');
  await tap(page, 'ChooserCanvas/Skip');

  // Level 1: once the opening sweep ends the controls show; then gas and wheel are held together.
  await waitForTrace(page, (line) => line.scene === 'MainScene' && line.level === 1 && line.position, 'level 1');
  const gas = await widgetCenter(page, 'IngameCanvas/DrivingControls/Flip/Pedals/Gas', 60000);
  const start = await page.evaluate(() => window.velmora.trace());
  const cdp = await context.newCDPSession(page);
  const fingers = touches(cdp);
  // The gas pedal held down by one finger while a second finger comes and goes elsewhere on the screen: the
  // pedal must stay pressed through the other touch.
  // Each event lists the fingers down: a new one is a touch down, a missing one is lifted.
  await fingers.start([[1, gas.x, gas.y]]);
  await fingers.start([[1, gas.x, gas.y], [2, 100, 300]]);
  await fingers.move([[1, gas.x, gas.y], [2, 120, 320]]);
  await fingers.move([[1, gas.x, gas.y]]);
  const driving = await waitForTrace(page, (line) => line.gas > 0 && line.speed_kmh > 1, 'the car driving on the gas', 15000);
  await page.waitForTimeout(1000);
  const moved = await page.evaluate(() => window.velmora.trace());
  await shot(page, 'web-level1.png');
  await fingers.end();
  const distance = Math.hypot(moved.position[0] - start.position[0], moved.position[2] - start.position[2]);
  assert.ok(distance > 0.5, `the car moved ${distance} m: ${JSON.stringify(start)} -> ${JSON.stringify(moved)}`);
  assert.ok(driving.gas > 0);

  // The level completes: the autopilot drives through the player's controls, as --autopilot does.
  await page.evaluate(() => window.velmora.autopilot());
  await waitForTrace(page, (line) => line.state === 'completed' && line.popups.includes('Complete'), 'level 1 complete', 180000);
  await page.waitForTimeout(1000);  // the popup grades and saves as it opens
  await shot(page, 'web-complete.png');
  const stored = await page.evaluate(() => window.velmora.profile());
  assert.ok(stored.unlockLevel >= 2 && stored.completeCount >= 1, JSON.stringify(stored));

  // A reload starts again from the page; the profile comes back from IndexedDB.
  await page.waitForTimeout(500);  // the sync after the save
  await page.reload();
  await page.waitForFunction(() => window.velmora.ready, null, { timeout: 30000 });
  const reloaded = await page.evaluate(() => window.velmora.profile());
  assert.deepEqual(reloaded, stored);

  // Gas and wheel at once, on a level that shows the wheel (the page's query is the command line): one finger
  // holds the pedal while another turns the wheel a quarter to the right.
  await page.goto(`${url}?level=3`);
  await page.waitForFunction(() => window.velmora.ready, null, { timeout: 30000 });
  await waitForTrace(page, (line) => line.scene === 'MainScene' && line.level === 3 && line.position, 'level 3');
  const pedal = await widgetCenter(page, 'IngameCanvas/DrivingControls/Flip/Pedals/Gas', 60000);
  const wheelPath = 'IngameCanvas/DrivingControls/Flip/Steering/SteeringWheel';
  // The autopilot of level 1 steered with the buttons, which the profile keeps: the drive-type switch brings the
  // wheel back, as a player would.
  if (!(await page.evaluate((name) => window.velmora.widgetCenter(name), wheelPath))) {
    await tap(page, 'IngameCanvas/Hud/Buttons/DriveTypeButton');
  }
  const wheel = await widgetCenter(page, wheelPath);
  const both = touches(await context.newCDPSession(page));
  const grip = 50;  // CSS pixels from the wheel's centre
  await both.start([[1, pedal.x, pedal.y]]);
  await both.start([[1, pedal.x, pedal.y], [2, wheel.x, wheel.y - grip]]);
  for (let step = 1; step <= 6; ++step) {
    const angle = (Math.PI / 2) * (step / 6);
    await both.move([[1, pedal.x, pedal.y], [2, wheel.x + grip * Math.sin(angle), wheel.y - grip * Math.cos(angle)]]);
    await page.waitForTimeout(50);
  }
  const steering = await waitForTrace(page, (line) => line.gas > 0 && line.steer > 0.2, 'gas and wheel held together', 15000);
  await both.end();
  assert.ok(steering.gas > 0 && steering.steer > 0.2, JSON.stringify(steering));
  assert.deepEqual(errors, []);
});
