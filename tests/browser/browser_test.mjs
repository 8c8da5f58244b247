// Loads the pages make_pages wrote into headless Chromium, driven over the
// DevTools protocol on a pipe (no WebSocket, no browser download):
//  1. on every random document, each point hits the same area (or none) in
//     the classic and the HTML5 output, and the area the checker's pixel
//     geometry names;
//  2. the HTML5 output of the checker-clean document passes axe-core.
//   node browser_test.mjs PAGES_FOLDER AXE_SCRIPT
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [pages, axePath] = process.argv.slice(2).map((p) => resolve(p));
const manifest = JSON.parse(readFileSync(join(pages, 'manifest.json'), 'utf8'));
const profile = mkdtempSync(join(tmpdir(), 'zonemark-chromium-'));

const browser = spawn(
  process.env.CHROMIUM || 'chromium',
  ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
   '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--allow-file-access-from-files', 'about:blank'],
  { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog = (browserLog + d).slice(-4000); });

// Messages are JSON texts ended by a NUL byte, both ways.
let nextId = 1;
const waiting = new Map();
const listeners = [];
let pending = '';
browser.stdio[4].on('data', (chunk) => {
  pending += chunk.toString('utf8');
  let end;
  while ((end = pending.indexOf('\0')) >= 0) {
    const message = JSON.parse(pending.slice(0, end));
    pending = pending.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { ok, fail } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) fail(new Error(JSON.stringify(message.error)));
      else ok(message.result);
    } else if (message.method) {
      for (const l of [...listeners]) l(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((ok, fail) => waiting.set(id, { ok, fail }));
}
function once(method, sessionId) {
  return new Promise((ok) => {
    const l = (m) => {
      if (m.method === method && m.sessionId === sessionId) {
        listeners.splice(listeners.indexOf(l), 1);
        ok(m.params);
      }
    };
    listeners.push(l);
  });
}

async function open(sessionId, file) {
  const loaded = once('Page.loadEventFired', sessionId);
  await send('Page.navigate', { url: pathToFileURL(join(pages, file)).href }, sessionId);
  await loaded;
}
async function evaluate(sessionId, expression) {
  const r = await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, sessionId);
  if (r.exceptionDetails) throw new Error(`${expression.slice(0, 80)}: ${JSON.stringify(r.exceptionDetails)}`);
  return r.result.value;
}

// The area under each point as its number in the map (1-based), 0 for none.
const hits = (points) => `(() => {
  const areas = [...document.querySelectorAll('area')];
  return ${JSON.stringify(points)}.map(([x, y]) => {
    const e = document.elementFromPoint(x, y);
    return e && e.tagName === 'AREA' ? areas.indexOf(e) + 1 : 0;
  });
})()`;

let failures = 0;
const fail = (text) => { failures++; console.error(text); };
const watchdog = setTimeout(() => { console.error('browser test timed out\n' + browserLog); process.exit(1); }, 90000);

try {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Page.enable', {}, sessionId);
  await send('Emulation.setDeviceMetricsOverride',
    { width: manifest.width + 200, height: manifest.height + 200, deviceScaleFactor: 1, mobile: false }, sessionId);

  let tried = 0;
  let modelAgrees = 0;
  for (const doc of manifest.documents) {
    const points = doc.points.map(([x, y]) => [x, y]);
    await open(sessionId, `${doc.name}-classic.html`);
    const classic = await evaluate(sessionId, hits(points));
    await open(sessionId, `${doc.name}-html5.html`);
    const html5 = await evaluate(sessionId, hits(points));
    doc.points.forEach(([x, y, model], k) => {
      tried++;
      if (classic[k] !== html5[k]) fail(`${doc.name} (${x}, ${y}): classic hits area ${classic[k]}, HTML5 area ${html5[k]}`);
      if (html5[k] === model) modelAgrees++;
      else if (!doc.empty.includes(html5[k]))
        fail(`${doc.name} (${x}, ${y}): the browser hits area ${html5[k]}, the checker's geometry region ${model}`);
    });
  }
  console.log(`${tried} points on ${manifest.documents.length} documents; the checker's geometry agreed on ${modelAgrees}`);

  await open(sessionId, manifest.clean);
  await evaluate(sessionId, readFileSync(axePath, 'utf8'));
  const violations = await evaluate(sessionId,
    `axe.run(document).then((r) => r.violations.map((v) => v.id + ': ' + v.help + ' ' + v.nodes.map((n) => n.html).join(' | ')))`);
  const areas = await evaluate(sessionId, `document.querySelectorAll('area').length`);
  if (areas !== 3) fail(`the clean page holds ${areas} areas, not 3`);
  for (const v of violations) fail(`axe-core: ${v}`);
  console.log(`axe-core: ${violations.length} violation(s) on the checker-clean document`);
} catch (e) {
  fail(`${e.stack}\n${browserLog}`);
} finally {
  clearTimeout(watchdog);
  const exited = new Promise((ok) => browser.once('exit', ok));
  browser.kill();
  await exited;
  rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
}
process.exit(failures ? 1 : 0);
