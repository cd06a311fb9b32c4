// The page in headless Chromium, served from 127.0.0.1: it shows the home screen, plays a script given
// in its address with the desktop program's trace (the catalogue arriving through fetch), and a second
// visit finds the files that the first one stored.
//   node --test tests/web/      (after scripts/web.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { chromium, serve } from './browser.mjs';
import { readPng } from './png.mjs';
import { build, DESKTOP, masked, maskedText, needsCatalogue, optionsOf, runProgram, scripts, webBuild } from './runs.mjs';

const ready = existsSync(join(webBuild, 'salon.html')) && existsSync(DESKTOP[0]) &&
              spawnSync('chromium', ['--version']).status === 0;
const skip = !ready && 'needs build/, build-web/ and chromium';
const CATALOGUE = '{"apps": []}';
const ICON = join(build, 'assets/iPhone/gate/7.png');
const temporary = [];
let server;

before(async () => {
  server = await serve(webBuild, {
    '/catalogue.json': (request, response) => {
      response.writeHead(200, { 'Content-Type': 'application/json' });
      response.end(CATALOGUE);
    },
    // A catalogue of one game, for the scripts that need one.
    '/one-game.json': (request, response) => {
      response.writeHead(200, { 'Content-Type': 'application/json' });
      response.end(JSON.stringify({ apps: [{ name: 'Puppy Spa', icon: `${server.url}/icon.png`,
                                             url: 'https://one.test/app', click_callback: `${server.url}/click` }] }));
    },
    '/icon.png': (request, response) => {
      response.writeHead(200, { 'Content-Type': 'image/png' });
      response.end(readFileSync(ICON));
    },
    '/click': (request, response) => response.end(''),
  });
});
after(async () => {
  await server?.close();
  for (const dir of temporary) rmSync(dir, { recursive: true, force: true });
});

function folder() {
  const dir = mkdtempSync(join(tmpdir(), 'salon-chromium-'));
  temporary.push(dir);
  return dir;
}

async function until(check, seconds, what) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) if (await check()) return;
  throw new Error(`${what}: not within ${seconds} s`);
}

// One visit of the page with a script: the report it sends when the program ends. `meanwhile`
// may drive the browser while the script plays.
async function visit(profile, query, meanwhile = async () => {}, seconds = 240) {
  const browser = chromium(`${server.url}/salon.html?report=/report&${new URLSearchParams(query)}`, profile);
  try {
    const ended = browser.ended.then(() => {
      throw new Error(`chromium ended: ${browser.errors().slice(-2000)}`);
    });
    const [report] = await Promise.race([Promise.all([server.nextReport(seconds), meanwhile(browser)]), ended]);
    return report;
  } finally {
    await browser.stop();
  }
}

function meanColour(picture, box) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = Math.ceil(box.top); y < Math.floor(box.bottom); ++y)
    for (let x = Math.ceil(box.left); x < Math.floor(box.right); ++x, ++n)
      for (let c = 0; c < 3; ++c) sum[c] += picture.pixels[(y * picture.width + x) * picture.channels + c];
  return sum.map((s) => s / n);
}

test('the page shows the home screen', { skip }, async () => {
  const dir = folder();
  writeFileSync(join(dir, 'home.txt'), 'wait 3\nshot home.png\n');
  const desktop = await runProgram(DESKTOP, join(dir, 'home.txt'));
  temporary.push(desktop.dir);
  const browser = chromium(`${server.url}/salon.html`, join(dir, 'profile'));
  try {
    await browser.page();
    await until(() => browser.evaluate("document.getElementById('status').hidden"), 120, 'the page started');
    await sleep(3000);  // the title grows and the play button appears within the first two seconds
    const { data } = await browser.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(dir, 'page.png'), Buffer.from(data, 'base64'));
    const box = JSON.parse(await browser.evaluate('JSON.stringify(document.querySelector("canvas").getBoundingClientRect())'));
    assert.ok(Math.abs(box.width / box.height - 640 / 1136) < 0.01, 'the frame keeps its shape');
    const shown = meanColour(readPng(join(dir, 'page.png')), box);
    const home = meanColour(readPng(join(desktop.dir, 'home.png')), { left: 0, top: 0, right: 640, bottom: 1136 });
    shown.forEach((c, i) => assert.ok(Math.abs(c - home[i]) < 10, `colour ${shown} shown, ${home} at home`));
  } finally {
    await browser.stop();
  }
});

test('a script in the address plays the road from home to the spa as on the desktop', { skip }, async () => {
  const dir = folder();
  const script = readFileSync(join(scripts, 'home-characters.txt'), 'utf8') + '\nquit\n';
  writeFileSync(join(dir, 'road.txt'), script);
  const catalogue = `${server.url}/catalogue.json`;
  const desktop = await runProgram(DESKTOP, join(dir, 'road.txt'), ['--catalogue', catalogue]);
  temporary.push(desktop.dir);
  const report = await visit(join(dir, 'profile'), { script, args: `--catalogue ${catalogue}` });
  assert.equal(report.status, 0, report.errors.join('\n'));
  // A window's clock does not wait for an answer as a headless run's does: its frame is the browser's.
  const withoutAnswers = (trace) => trace.split('\n').filter((line) => !/^\d+\thttp\t/.test(line));
  assert.deepEqual(withoutAnswers(report.trace), withoutAnswers(masked(desktop.dir, 'trace.tsv')));
  assert.match(report.trace, /\thttp\t[^\t]+catalogue\.json[^\t]*\tstatus=200\n/);
});

test('a second visit finds the files that the first one stored', { skip }, async () => {
  const profile = join(folder(), 'profile');
  const script = readFileSync(join(scripts, 'dress-show.txt'), 'utf8');
  const first = await visit(profile, { script, args: '--scene dress:1', headless: '1' });
  assert.equal(first.status, 0, first.errors.join('\n'));
  assert.ok(first.writable.length > 0 && first.pictures.length > 0, 'the show saved its photo');
  const second = await visit(profile, { script: 'wait 0.1\n', headless: '1' });
  assert.equal(second.status, 0, second.errors.join('\n'));
  assert.deepEqual(second.writable, first.writable);
  assert.deepEqual(second.pictures, first.pictures);
});

test('in a window the sound starts with the first touch and the saved photo arrives as a download', { skip }, async () => {
  const dir = folder();
  const downloads = join(dir, 'downloads');
  const script = ['wait 3', 'tap @menu/11.png', 'wait 0.7', 'tap @menu/7.png', 'wait 0.6', 'tap @menu/share/2.png',
                  'wait 2', 'quit', ''].join('\n');
  const report = await visit(join(dir, 'profile'), { script, args: '--scene show:1' }, async (browser) => {
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads }, null);
    await browser.page();
    await until(() => browser.evaluate("document.getElementById('status').hidden"), 120, 'the page started');
    // Outside the frame: the browser counts it as the player's first touch, the game sees nothing.
    for (const type of ['mousePressed', 'mouseReleased'])
      await browser.send('Input.dispatchMouseEvent', { type, x: 1, y: 1, button: 'left', clickCount: 1 });
  });
  assert.equal(report.status, 0, report.errors.join('\n'));
  assert.match(report.trace, /\taudio\tstarted\n/);
  assert.match(report.trace, /\tphoto\t[^\t]+\tsaved\n/);
  await until(() => existsSync(downloads) && readdirSync(downloads).some((f) => f.endsWith('.jpg')), 30, 'the download');
});

// The trace as the program has written it so far (a window flushes it every frame).
const traceSoFar = (browser) =>
  browser.evaluate("(() => { try { return Module.FS.readFile('/run/trace.tsv', { encoding: 'utf8' }); } catch (e) { return ''; } })()");

// The browser's events on the page, at a point of the canvas: a mouse click or a finger's tap.
const PRESSES = {
  mouse: (browser, at) => ['mousePressed', 'mouseReleased'].reduce((done, type) => done.then(() =>
    browser.send('Input.dispatchMouseEvent', { type, ...at, button: 'left', clickCount: 1 })), Promise.resolve()),
  touch: (browser, at) => ['touchStart', 'touchEnd'].reduce((done, type) => done.then(() =>
    browser.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchStart' ? [at] : [] })), Promise.resolve()),
};

for (const [way, press] of Object.entries(PRESSES)) {
  test(`in a window the play button answers a ${way}, and the sound starts with it`, { skip }, async () => {
    const dir = folder();
    writeFileSync(join(dir, 'home.txt'), 'wait 1.6\ndump home.dump\n');
    const desktop = await runProgram(DESKTOP, join(dir, 'home.txt'));
    temporary.push(desktop.dir);
    const button = readFileSync(join(desktop.dir, 'home.dump'), 'utf8').split('\n').find((l) => l.endsWith('image=home/2.png'));
    const [x, y, w, h] = ['x', 'y', 'w', 'h'].map((k) => Number(button.match(new RegExp(` ${k}=([-\\d.]+)`))[1]));
    const report = await visit(join(dir, 'profile'), { script: 'wait 12\nquit\n' }, async (browser) => {
      await browser.page();
      await until(() => browser.evaluate("document.getElementById('status').hidden"), 120, 'the page started');
      const box = JSON.parse(await browser.evaluate('JSON.stringify(document.querySelector("canvas").getBoundingClientRect())'));
      // World points have their origin at the bottom left; the page's at the top left.
      const at = { x: box.left + ((x + w / 2) / 640) * box.width, y: box.top + (1 - (y + h / 2) / 1136) * box.height };
      // The button grows in during the first second and a half: press until the game answers.
      await until(async () => (await traceSoFar(browser)).includes('\tscene\tloading\n') || (await press(browser, at), false),
                  60, `the play button answered a ${way}`);
    });
    assert.equal(report.status, 0, report.errors.join('\n'));
    assert.match(report.trace, /\taudio\tstarted\n/);
    assert.match(report.trace, /\tscene\thome\n(.*\n)*\d+\tscene\tloading\n/);
  });
}

// Their folders differ: the program's own in a run, the browser's storage in the page.
const folders = (trace) => trace.replaceAll('RUN/w/', 'WRITABLE/').replaceAll('RUN/p/', 'PICTURES/')
  .replaceAll('/persist/writable/', 'WRITABLE/').replaceAll('/persist/pictures/', 'PICTURES/');

for (const script of readdirSync(scripts).filter((f) => f.endsWith('.txt') && needsCatalogue(f)).sort()) {
  test(`${script} replays in the browser as on the desktop`, { skip }, async () => {
    const options = [...optionsOf(script), '--catalogue', `${server.url}/one-game.json`];
    const desktop = await runProgram(DESKTOP, join(scripts, script), options);
    temporary.push(desktop.dir);
    assert.equal(desktop.status, 0, desktop.stderr);
    const text = readFileSync(join(scripts, script), 'utf8');
    const report = await visit(join(folder(), 'profile'), { script: text, args: options.join(' '), headless: '1' });
    assert.equal(report.status, 0, report.errors.join('\n'));
    assert.equal(folders(maskedText(report.trace, '/run')), folders(masked(desktop.dir, 'trace.tsv')));
  });
}
