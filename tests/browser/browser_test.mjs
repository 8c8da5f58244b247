// Loads the pages make_pages wrote into headless Chromium, driven over the
// DevTools protocol on a pipe (no WebSocket, no browser download):
//  1. on every random document, each point hits the same area (or none) in
//     the classic and the HTML5 output, and the area the checker's pixel
//     geometry names;
//  2. on random documents over a large image, the SVG overlay and the
//     rescaling map, in boxes 320, 640 and 1280 px wide and at natural size,
//     reach at each tried pixel the link the classic output reaches there at
//     natural size; Tab visits their links in the written order, each with
//     its name in the accessibility tree;
//  3. on exact-edge documents (circles of radius 1 to 60, on and off whole
//     pixels; rectangles; polygons with level, upright and 45 degree sides;
//     a heap of overlapping regions) every pixel of the image hits the same
//     region in the overlay as in the classic map at natural size, and Tab
//     visits the overlay's links in store order;
//  4. the checker-clean document passes axe-core in the HTML5 output and in
//     both responsive forms.
//   node browser_test.mjs PAGES_FOLDER AXE_SCRIPT
// On demand, a picture of the overlay's focus highlight instead: the
// showcase page in a box 320 px wide, its second link reached by Tab.
//   node browser_test.mjs PAGES_FOLDER AXE_SCRIPT --screenshot OUT.png
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [pages, axePath] = process.argv.slice(2, 4).map((p) => resolve(p));
const screenshot = process.argv[4] === '--screenshot' ? resolve(process.argv[5] || 'zm-focus-320.png') : null;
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

// The classic map's area (its number, 1-based; 0 for none) at pixel corners,
// at pixel centres, and whether each centre lies clear of every area's edge:
// the same area a tenth of a pixel away on all four sides.
const classicWide = (points) => `(() => {
  const areas = [...document.querySelectorAll('area')];
  const at = (x, y) => {
    const e = document.elementFromPoint(x, y);
    return e && e.tagName === 'AREA' ? areas.indexOf(e) + 1 : 0;
  };
  return ${JSON.stringify(points)}.map(([x, y]) => {
    const cx = x + 0.5, cy = y + 0.5, centre = at(cx, cy);
    const clear = [[0.1, 0], [-0.1, 0], [0, 0.1], [0, -0.1]].every(([dx, dy]) => at(cx + dx, cy + dy) === centre);
    return [at(x, y), centre, clear];
  });
})()`;

// The point of image pixel (x, y) plus (dx, dy) as the page shows the image now.
const scaledPoint = (size) => `const box = document.querySelector('img').getBoundingClientRect();
  const sx = box.width / ${size.width}, sy = box.height / ${size.height};
  const place = (x, y) => [box.left + x * sx, box.top + y * sy];`;

// The overlay's link (its index in the written order, -1 for none) at
// each pixel (x, y): the centre of the square the overlay draws for it.
const overlayHits = (points, size) => `(() => {
  ${scaledPoint(size)}
  const links = [...document.querySelectorAll('svg a')];
  return ${JSON.stringify(points)}.map(([x, y]) => {
    let e = document.elementFromPoint(...place(x, y));
    while (e && e.localName !== 'a' && e.localName !== 'svg') e = e.parentElement;
    return e && e.localName === 'a' ? links.indexOf(e) : -1;
  });
})()`;

// Every pixel (x, y) of a page's image at natural size: the classic map's
// area (1-based, 0 for none) or the overlay's link (its index, -1 for none).
const everyPixel = (form) => `(() => {
  const box = document.querySelector('img').getBoundingClientRect();
  const targets = [...document.querySelectorAll(${JSON.stringify(form === 'svg' ? 'svg a' : 'area')})];
  const out = [];
  for (let y = 0; y < box.height; y++) for (let x = 0; x < box.width; x++) {
    let e = document.elementFromPoint(box.left + x, box.top + y);
    while (e && e.localName !== 'a' && e.localName !== 'area' && e.localName !== 'svg' && e.localName !== 'body')
      e = e.parentElement;
    out.push(targets.indexOf(e) + ${form === 'svg' ? 0 : 1});
  }
  return out;
})()`;

// The rescaled map's area (1-based, 0 for none) under each point (x, y) of the image.
const mapHits = (points, size) => `(() => {
  ${scaledPoint(size)}
  const areas = [...document.querySelectorAll('area')];
  return ${JSON.stringify(points)}.map(([x, y]) => {
    const e = document.elementFromPoint(...place(x, y));
    return e && e.tagName === 'AREA' ? areas.indexOf(e) + 1 : 0;
  });
})()`;

// Sets the box's width ('' for the image's natural size) and waits two
// frames, so the layout and the resize observers have run.
async function setBoxWidth(sessionId, width) {
  return evaluate(sessionId, `(() => {
    document.querySelector('.box').style.width = ${JSON.stringify(width ? `${width}px` : '')};
    return new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(() =>
      ok(document.querySelector('img').getBoundingClientRect().width))));
  })()`);
}

// Presses Tab from the top of the page until focus leaves the elements
// `selector` finds or comes back to the first (a page alone in a headless
// browser has no toolbar to go to); each stop's index among them and its
// accessible name as the accessibility tree has it.
async function tabStops(sessionId, selector, limit) {
  await evaluate(sessionId, `document.activeElement && document.activeElement.blur(), true`);
  const stops = [];
  const key = { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, nativeVirtualKeyCode: 9 };
  for (let k = 0; k <= limit; k++) {
    await send('Input.dispatchKeyEvent', { type: 'keyDown', ...key }, sessionId);
    await send('Input.dispatchKeyEvent', { type: 'keyUp', ...key }, sessionId);
    const index = await evaluate(sessionId, `[...document.querySelectorAll(${JSON.stringify(selector)})].indexOf(document.activeElement)`);
    if (index < 0 || (stops.length && index === stops[0][0])) break;
    const { result } = await send('Runtime.evaluate', { expression: 'document.activeElement' }, sessionId);
    const { nodes } = await send('Accessibility.getPartialAXTree', { objectId: result.objectId, fetchRelatives: false }, sessionId);
    const node = nodes.find((n) => !n.ignored) || nodes[0];
    stops.push([index, node && node.name ? node.name.value : undefined]);
  }
  return stops;
}

// Compares Tab stops with the links expected, in order: [region, name].
function checkTabStops(what, stops, regionOf, expected) {
  const got = stops.map(([index, name]) => [regionOf(index), name]);
  if (JSON.stringify(got) !== JSON.stringify(expected))
    fail(`${what}: Tab visits ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
}

async function axeViolations(sessionId, file) {
  await open(sessionId, file);
  await evaluate(sessionId, readFileSync(axePath, 'utf8'));
  return evaluate(sessionId,
    `axe.run(document).then((r) => r.violations.map((v) => v.id + ': ' + v.help + ' ' + v.nodes.map((n) => n.html).join(' | ')))`);
}

let failures = 0;
const fail = (text) => { failures++; console.error(text); };
const watchdog = setTimeout(() => { console.error('browser test timed out\n' + browserLog); process.exit(1); }, 150000);

try {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Page.enable', {}, sessionId);
  if (screenshot) {
    await send('Emulation.setFocusEmulationEnabled', { enabled: true }, sessionId);
    await send('Emulation.setDeviceMetricsOverride', { width: 360, height: 300, deviceScaleFactor: 2, mobile: false },
      sessionId);
    await open(sessionId, 'showcase-svg.html');
    await setBoxWidth(sessionId, 320);
    const stops = await tabStops(sessionId, 'svg a', 2);
    const key = { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, nativeVirtualKeyCode: 9 };
    const second = `document.activeElement === document.querySelectorAll('svg a')[1]`;
    for (let k = 0; k < 10 && !(await evaluate(sessionId, second)); k++) {
      await send('Input.dispatchKeyEvent', { type: 'keyDown', ...key }, sessionId);
      await send('Input.dispatchKeyEvent', { type: 'keyUp', ...key }, sessionId);
    }
    const focused = await evaluate(sessionId, `(() => {
      const a = document.activeElement, r = a.getBoundingClientRect();
      return a.getAttribute('aria-label') + ' at ' + [r.left, r.top, r.width, r.height].map(Math.round).join(',') +
        ', focus-visible: ' + a.matches(':focus-visible');
    })()`);
    await setBoxWidth(sessionId, 320);
    const { data } = await send('Page.captureScreenshot', { format: 'png' }, sessionId);
    writeFileSync(screenshot, Buffer.from(data, 'base64'));
    console.log(`${stops.length} links; focused ${focused}; saved ${screenshot}`);
    // And the pointer over the third link's middle, focus gone.
    const [x, y] = await evaluate(sessionId, `(() => {
      document.activeElement.blur();
      const r = document.querySelectorAll('svg a')[2].getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height * 0.4];
    })()`);
    await send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y }, sessionId);
    const hovered = await evaluate(sessionId, `[...document.querySelectorAll('svg a')].filter((a) => a.matches(':hover'))
      .map((a) => a.getAttribute('aria-label')).join(', ')`);
    await setBoxWidth(sessionId, 320);
    const hoverShot = screenshot.replace(/(\.png)?$/, '-pointer.png');
    const shot = await send('Page.captureScreenshot', { format: 'png' }, sessionId);
    writeFileSync(hoverShot, Buffer.from(shot.data, 'base64'));
    console.log(`pointer at ${Math.round(x)},${Math.round(y)} over ${hovered}; saved ${hoverShot}`);
    throw null;  // done: straight to the clean-up
  }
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

  // The responsive forms over the large image.
  const wide = manifest.wide;
  await send('Accessibility.enable', {}, sessionId);
  await send('Emulation.setFocusEmulationEnabled', { enabled: true }, sessionId);
  await send('Emulation.setDeviceMetricsOverride',
    { width: wide.width + 200, height: wide.height + 200, deviceScaleFactor: 1, mobile: false }, sessionId);
  const widths = [320, 640, 1280, 0];
  const tally = { svg: { tried: 0, mismatches: 0 }, responsive: { tried: 0, mismatches: 0, near: 0 } };
  const crossed = [];
  let skippedEmpty = 0;
  let onRegions = 0;
  for (const doc of wide.documents) {
    await open(sessionId, `${doc.name}-classic.html`);
    const classic = await evaluate(sessionId, classicWide(doc.points));
    onRegions += classic.filter(([corner]) => corner > 0).length;
    if (doc.crossed.length) crossed.push(`${doc.name}: ${doc.crossed.join(', ')}`);
    // Outline points of an area of no size may take a click in a map (the
    // checker's E2 names them); no other form has such points.
    const counts = (k) => !doc.empty.includes(classic[k][0]);
    const linkNames = new Map(doc.links);
    const overlayRegion = (index) => (index < 0 ? 0 : doc.order[index]);

    await open(sessionId, `${doc.name}-svg.html`);
    for (const width of widths) {
      const shown = await setBoxWidth(sessionId, width);
      const got = await evaluate(sessionId, overlayHits(doc.points, wide));
      doc.points.forEach(([x, y], k) => {
        if (!counts(k)) { skippedEmpty++; return; }
        tally.svg.tried++;
        if (overlayRegion(got[k]) === classic[k][0]) return;
        tally.svg.mismatches++;
        fail(`${doc.name} svg at ${shown} px, pixel (${x}, ${y}): region ${overlayRegion(got[k])}, the classic map region ${classic[k][0]}`);
      });
    }
    await setBoxWidth(sessionId, 320);
    checkTabStops(`${doc.name} svg`, await tabStops(sessionId, 'svg a', doc.order.length), overlayRegion,
      doc.order.filter((i) => linkNames.has(i)).map((i) => [i, linkNames.get(i)]));

    await open(sessionId, `${doc.name}-responsive.html`);
    for (const width of widths) {
      const shown = await setBoxWidth(sessionId, width);
      // At natural size the map is the classic one, corners and all; scaled,
      // its edges are rounded to hundredths, so pixel centres clear of them count.
      const natural = width === 0;
      const got = await evaluate(sessionId,
        mapHits(doc.points.map(([x, y]) => (natural ? [x, y] : [x + 0.5, y + 0.5])), wide));
      doc.points.forEach(([x, y], k) => {
        const [corner, centre, clear] = classic[k];
        if (!counts(k)) return;
        if (!natural && !clear) { tally.responsive.near++; return; }
        tally.responsive.tried++;
        const want = natural ? corner : centre;
        if (got[k] === want) return;
        tally.responsive.mismatches++;
        fail(`${doc.name} responsive at ${shown} px, pixel (${x}, ${y}): area ${got[k]}, the classic map area ${want}`);
      });
    }
    await setBoxWidth(sessionId, 320);
    checkTabStops(`${doc.name} responsive`, await tabStops(sessionId, 'area', doc.order.length), (index) => index + 1,
      doc.links);
  }
  console.log(`${wide.documents.length} documents on a ${wide.width} x ${wide.height} image: ` +
    `${onRegions} of ${wide.documents.reduce((n, d) => n + d.points.length, 0)} pixels tried lie on an area`);
  console.log(`svg overlay: ${tally.svg.tried} pixel hits at 4 widths, ${tally.svg.mismatches} mismatch(es); ` +
    `rescaling map: ${tally.responsive.tried}, ${tally.responsive.mismatches} mismatch(es), ` +
    `${tally.responsive.near} scaled pixel centre(s) within a tenth of a pixel of an edge left out; ` +
    `${skippedEmpty} point(s) on areas of no size left out`);
  console.log(`self-intersecting polygons (counted like the others): ${crossed.join('; ') || 'none'}`);

  // Every pixel of the exact-edge documents: the overlay's link there is
  // the classic map's area; Tab visits the links in store order.
  for (const doc of manifest.exact) {
    await send('Emulation.setDeviceMetricsOverride',
      { width: doc.width + 200, height: doc.height + 200, deviceScaleFactor: 1, mobile: false }, sessionId);
    await open(sessionId, `${doc.name}-classic.html`);
    const classic = await evaluate(sessionId, everyPixel('classic'));
    await open(sessionId, `${doc.name}-svg.html`);
    const overlay = await evaluate(sessionId, everyPixel('svg'));
    let differ = 0, onRegions = 0;
    classic.forEach((area, k) => {
      const region = overlay[k] < 0 ? 0 : doc.order[overlay[k]];
      if (area > 0) onRegions++;
      if (region === area) return;
      if (++differ <= 10)
        fail(`${doc.name} pixel (${k % doc.width}, ${Math.floor(k / doc.width)}): overlay region ${region}, classic map region ${area}`);
    });
    if (differ > 10) fail(`${doc.name}: ${differ} pixels differ in all`);
    if (classic.length !== doc.width * doc.height || onRegions === 0) fail(`${doc.name}: ${classic.length} pixels tried, ${onRegions} on an area`);
    const linkNames = new Map(doc.links);
    checkTabStops(`${doc.name} svg`, await tabStops(sessionId, 'svg a', doc.order.length), (index) => doc.order[index],
      doc.order.filter((i) => linkNames.has(i)).map((i) => [i, linkNames.get(i)]));
    console.log(`${doc.name}: ${classic.length} pixels (${onRegions} on an area), ${differ} differ between the overlay and the map`);
  }

  const violations = await axeViolations(sessionId, manifest.clean);
  const areas = await evaluate(sessionId, `document.querySelectorAll('area').length`);
  if (areas !== 3) fail(`the clean page holds ${areas} areas, not 3`);
  for (const v of violations) fail(`axe-core: ${v}`);
  console.log(`axe-core: ${violations.length} violation(s) on the checker-clean document`);
  const clean = manifest.cleanForms;
  for (const form of ['svg', 'responsive']) {
    const found = await axeViolations(sessionId, clean[form]);
    for (const v of found) fail(`axe-core, ${form}: ${v}`);
    console.log(`axe-core: ${found.length} violation(s) on the checker-clean document as ${form}`);
    const stops = await tabStops(sessionId, form === 'svg' ? 'svg a' : 'area', clean.order.length);
    checkTabStops(`clean ${form}`, stops, form === 'svg' ? (index) => clean.order[index] : (index) => index + 1,
      form === 'svg' ? clean.order.map((i) => clean.links.find(([r]) => r === i)) : clean.links);
  }
} catch (e) {
  if (e !== null) fail(`${e.stack}\n${browserLog}`);
} finally {
  clearTimeout(watchdog);
  const exited = new Promise((ok) => browser.once('exit', ok));
  browser.kill();
  await exited;
  rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
}
process.exit(failures ? 1 : 0);
