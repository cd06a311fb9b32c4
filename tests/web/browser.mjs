// Headless Chromium on a page that a server of the test's own serves from 127.0.0.1: the page's
// reports (POSTed to /report) come back as promises; every wait is bounded.
import { spawn } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png' };

export async function serve(dir, extra = {}) {
  const reports = [];
  const waiting = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (request.method === 'POST' && path === '/report') {
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => {
        response.end('ok');
        const report = JSON.parse(body);
        const next = waiting.shift();
        if (next) next(report);
        else reports.push(report);
      });
      return;
    }
    if (extra[path]) return extra[path](request, response);
    const file = normalize(join(dir, path));
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    nextReport(seconds) {
      if (reports.length) return Promise.resolve(reports.shift());
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no report in ${seconds} s`)), seconds * 1000);
        waiting.push((report) => { clearTimeout(timer); resolve(report); });
      });
    },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

export const chromiumFlags = (profile) => ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
  '--no-default-browser-check', '--mute-audio', `--user-data-dir=${profile}`, '--window-size=640,1136'];

// Chromium with the page open until stop(). send() speaks the DevTools protocol over a pipe
// (no port, no WebSocket), to the page's own session once page() has attached to it.
export function chromium(url, profile) {
  const browser = spawn('chromium', [...chromiumFlags(profile), '--remote-debugging-pipe', url],
                        { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let errors = '';
  browser.stderr.on('data', (chunk) => (errors += chunk));
  const ended = new Promise((resolve) => browser.on('exit', resolve));
  const answers = new Map();
  let nextId = 1, pending = '', session;
  browser.stdio[4].on('data', (chunk) => {
    pending += chunk;
    for (let end; (end = pending.indexOf('\0')) >= 0; pending = pending.slice(end + 1)) {
      const message = JSON.parse(pending.slice(0, end));
      const answer = answers.get(message.id);
      if (answer) answer(message);
    }
  });
  // A null session speaks to the browser itself.
  const send = (method, params = {}, sessionId = session) => new Promise((resolve, reject) => {
    const id = nextId++;
    const timer = setTimeout(() => reject(new Error(`${method}: no answer`)), 30000);
    answers.set(id, (message) => {
      clearTimeout(timer);
      answers.delete(id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    });
    browser.stdio[3].write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
  });
  return {
    ended,
    errors: () => errors,
    send,
    async page() {
      const { targetInfos } = await send('Target.getTargets');
      const target = targetInfos.find((t) => t.type === 'page');
      ({ sessionId: session } = await send('Target.attachToTarget', { targetId: target.targetId, flatten: true }));
    },
    async evaluate(expression) {
      const { result } = await send('Runtime.evaluate', { expression, returnByValue: true });
      return result.value;
    },
    async stop() {
      if (browser.exitCode === null && browser.signalCode === null) browser.kill('SIGTERM');
      const timer = setTimeout(() => browser.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(timer);
    },
  };
}
