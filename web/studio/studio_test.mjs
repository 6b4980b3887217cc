// The studio's page in Debian's Chromium, from file://, the network blocked:
//   node studio_test.mjs --page studio.html --tool scenario-tool [--out DIR] [--chromium PATH] [--runs N]
// A misspelt keyword diagnosed at its line and mended by its quick fix; the
// route viewer following a station moved 1 km, keeping its place; Compile's
// ZIP holding the very files `scenario-tool compile` writes of the sources
// the page saves; an accented Windows-1252 pair opened (file picker, and
// dropped on the page) and saved back byte for byte; the tabs (arrow keys
// and click), each with its outline, an outline entry selecting its line, a
// tab marked with its source's worst problem; a letter Windows-1252 cannot
// hold told by the viewer, Save and Compile; one file opened alone and a
// line too short for New refused. Then the timings, as medians of N page
// loads (5): the studio ready (editor and the first diagnostics of the
// built-in scenario), an edit to its diagnostics, the viewer redrawn after
// them; the page's gzipped size; and `scenario-tool check` of the built-in
// pair for comparison.
// Prints each check, then "N passed, N failed"; exits with 1 on a failure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {spawnSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {pathToFileURL, fileURLToPath} from 'node:url';

const options = {runs: '5'};
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!['page', 'tool', 'out', 'chromium', 'runs', 'modules'].includes(key) || process.argv[i + 1] === undefined) {
    console.log('studio_test.mjs: unknown or incomplete argument ' + process.argv[i] +
        '; give --page FILE --tool PATH [--out DIR] [--chromium PATH] [--runs N] [--modules DIR]');
    console.log('0 passed, 1 failed');
    process.exit(64);
  }
  options[key] = process.argv[i + 1];
}
let passed = 0, failed = 0;
function check(what, ok, detail) {
  if (ok) { ++passed; console.log('ok: ' + what); return; }
  ++failed;
  console.log('FAILED: ' + what + (detail !== undefined ? '\n  ' + String(detail).replace(/\n/g, '\n  ') : ''));
}
function finish() {
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 ? 0 : 1);
}
if (!options.page || !options.tool) {
  check('the test is given the page and the tool', false, 'give --page FILE --tool PATH');
  finish();
}
const here = path.dirname(fileURLToPath(import.meta.url));
// playwright-core from the studio's install (web/studio/install.sh).
const modules = options.modules || path.join(spawnSync(path.join(here, 'install.sh'), {encoding: 'utf8'})
    .stdout.trim().split('\n').pop(), 'node_modules');
const {chromium} = createRequire(path.join(modules, 'x.js'))('playwright-core');
const pagePath = path.resolve(options.page);
const out = path.resolve(options.out || fs.mkdtempSync(path.join(os.tmpdir(), 'studio-test-')));
fs.mkdirSync(out, {recursive: true});
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-files-'));

function tool(args) {
  const run = spawnSync(options.tool, args, {encoding: 'utf8'});
  return {status: run.status, out: run.stdout, err: run.stderr};
}
const median = (values) => {
  const sorted = values.filter((v) => typeof v === 'number').sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor((sorted.length - 1) / 2)];
};
const ms = (v) => (Number.isFinite(v) ? v.toFixed(1) + ' ms' : 'not measured');

// The files of a ZIP whose entries are stored (as the page writes them).
function unzipStored(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const files = new Map();
  let at = 0;
  while (at + 30 <= bytes.length && view.getUint32(at, true) === 0x04034b50) {
    if (view.getUint16(at + 8, true) !== 0) throw new Error('entry at ' + at + ' is compressed');
    const size = view.getUint32(at + 18, true);
    const nameLength = view.getUint16(at + 26, true), extraLength = view.getUint16(at + 28, true);
    const name = Buffer.from(bytes.subarray(at + 30, at + 30 + nameLength)).toString('utf8');
    const start = at + 30 + nameLength + extraLength;
    files.set(name, Buffer.from(bytes.subarray(start, start + size)));
    at = start + size;
  }
  const end = bytes.length - 22;
  if (view.getUint32(end, true) !== 0x06054b50 || view.getUint16(end + 10, true) !== files.size)
    throw new Error('no end record that counts ' + files.size + ' entries');
  return files;
}

const browser = await chromium.launch({
  executablePath: options.chromium || '/usr/bin/chromium',
  args: ['--no-sandbox', '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--log-level=3'],
});

// The page in a context of its own: every request that is not for the page,
// its worker or its frames is aborted and counted, as is every console error.
async function openStudio() {
  const context = await browser.newContext({viewport: {width: 1500, height: 900}, acceptDownloads: true});
  const problems = [];
  await context.route((url) => !/^(file|data|blob|about):/.test(url.href), (route) => {
    problems.push('blocked request: ' + route.request().url());
    return route.abort();
  });
  const page = await context.newPage();
  page.on('console', (message) => { if (message.type() === 'error') problems.push('console error: ' + message.text()); });
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('requestfailed', (request) => {
    if (!/^blob:/.test(request.url())) problems.push('failed request: ' + request.url());
  });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => window.studio && window.studio.timings.ready !== null &&
      window.studio.timings.viewerParts.length > 0, null, {timeout: 20000}).catch((error) => {
    throw new Error('the studio did not get ready: ' + error.message + '\n' + problems.join('\n'));
  });
  return {page, context, problems};
}

// The viewer shown: its routeViewer, read in its frame.
const shownViewer = (page, read) => page.evaluate(read.toString().replace(/^/, '(') + ')(document.querySelector("#viewer iframe.shown").contentWindow)');
const viewerRedraws = (page) => page.evaluate(() => window.studio.timings.viewerParts.length);
async function viewerAfter(page, redraws) {
  await page.waitForFunction((n) => window.studio.timings.viewerParts.length > n && window.studio.viewerIdle, redraws,
      {timeout: 10000});
}
// Selects `text` in line `line` (from 1) of source `i` and types `typed` over it.
async function typeOver(page, i, line, text, typed) {
  await page.evaluate(({i, line, text}) => {
    window.studio.show(i);
    const view = window.studio.view(i);
    const at = view.state.doc.line(line);
    const from = at.from + at.text.indexOf(text);
    view.dispatch({selection: {anchor: from, head: from + text.length}, scrollIntoView: true});
    view.focus();
  }, {i, line, text});
  await page.keyboard.type(typed);
  // No completion left open over the page.
  await page.keyboard.press('Escape');
}
// One keystroke: the letter at `column` (from 0) of line `line` of source
// `i` selected, and `letter` typed over it.
async function keystroke(page, i, line, column, letter) {
  await page.evaluate(({i, line, column}) => {
    window.studio.show(i);
    const view = window.studio.view(i);
    const from = view.state.doc.line(line).from + column;
    view.dispatch({selection: {anchor: from, head: from + 1}, scrollIntoView: true});
    view.focus();
  }, {i, line, column});
  await page.keyboard.type(letter);
  await page.keyboard.press('Escape');
}
const lineOf = (page, i, pattern) => page.evaluate(({i, pattern}) => {
  const lines = window.studio.sources[i].text.split(/\r?\n/);
  return lines.findIndex((l) => new RegExp(pattern).test(l)) + 1;
}, {i, pattern});
async function download(page, click) {
  const [file] = await Promise.all([page.waitForEvent('download', {timeout: 10000}), click()]);
  const target = path.join(work, file.suggestedFilename());
  await file.saveAs(target);
  return {name: file.suggestedFilename(), bytes: fs.readFileSync(target), path: target};
}

try {
  const {page, problems} = await openStudio();
  check('the studio opens the built-in scenario from file://', /built-in/.test(await page.locator('#status').innerText()),
      await page.locator('#status').innerText());
  check('the two sources are two tabs', (await page.getByRole('tab').count()) === 2);
  // Each tab marked with its source's worst problem: the train service
  // holds a remark (information), which marks it as a warning would.
  const marks = () => page.evaluate(() => [...document.querySelectorAll('[role=tab]')].map((t) => t.dataset.problems));
  check('a tab is marked with its source\'s worst problem', JSON.stringify(await marks()) === '["","warning"]',
      JSON.stringify(await marks()));
  check('the outline lists the sections', (await page.getByRole('navigation', {name: 'Outline'}).innerText()).includes('[generale]'));

  // Hover and completion, from the language server.
  await page.evaluate(() => window.studio.show(1));
  const sand = page.locator('.cm-line', {hasText: /^sabbia,/});
  const box = await sand.boundingBox();
  await page.mouse.move(box.x + 12, box.y + box.height / 2);
  const hover = page.locator('.cm-lsp-hover-tooltip');
  await hover.first().waitFor({timeout: 5000}).catch(() => {});
  const hovered = await hover.first().innerText().catch(() => '(no tooltip)');
  check('hovering a keyword shows what it means', /sabbia/.test(hovered) && hovered.length > 20, hovered);
  await page.mouse.move(0, 0);
  // A section begun at the start of [fine]'s line: the server's offers.
  const end = await lineOf(page, 1, '^\\[fine\\]');
  await page.evaluate((l) => {
    const view = window.studio.view(1);
    view.dispatch({selection: {anchor: view.state.doc.line(l).from}});
    view.focus();
  }, end);
  await page.keyboard.type('[staz');
  const offered = page.locator('.cm-tooltip-autocomplete');
  await offered.waitFor({timeout: 5000}).catch(() => {});
  const offers = await offered.innerText().catch(() => '(no completion)');
  check('completion offers the section being typed, as the server describes it', /\[stazioni\]\s*section header/.test(offers),
      offers);
  await page.keyboard.press('Escape');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('Backspace');
  await page.waitForFunction(() => /\n\[fine\]/.test(window.studio.sources[1].text));

  // A misspelt keyword: its diagnostic at its line, then its quick fix.
  const line = await lineOf(page, 1, '^stazione,\\s+7350,');
  await typeOver(page, 1, line, 'stazione', 'stazone');
  const misspelt = page.locator('.cm-line', {hasText: 'stazone'}).locator('.cm-lintRange');
  await misspelt.first().waitFor({timeout: 5000}).catch(() => {});
  check('a misspelt keyword is diagnosed at its line, as typed', (await misspelt.count()) === 1,
      await page.locator('.cm-line', {hasText: 'stazone'}).innerHTML().catch((e) => e.message));
  await page.getByRole('button', {name: 'Problems'}).click();
  // The misspelt keyword's own action: the panel also lists the first
  // station's remark, with its fix.
  const fix = page.locator('.cm-panel.cm-panel-lint li', {hasText: "did you mean 'stazione'"})
      .locator('.cm-diagnosticAction').first();
  await fix.waitFor({timeout: 5000}).catch(() => {});
  const fixTitle = await fix.innerText().catch(() => '(none)');
  check('the diagnostic offers a quick fix', /stazione/.test(fixTitle), fixTitle);
  const before = await viewerRedraws(page);
  await fix.click().catch(() => {});
  await page.waitForFunction((l) => /^stazione,/.test(window.studio.sources[1].text.split(/\r?\n/)[l - 1]), line,
      {timeout: 5000}).catch(() => {});
  const mended = (await page.evaluate((l) => window.studio.sources[1].text.split(/\r?\n/)[l - 1], line));
  check('the quick fix writes the keyword back', /^stazione,\s+7350,/.test(mended), mended);
  await viewerAfter(page, before).catch(() => {});
  // Left: the first station's par_2, stored as 0, as information (and, as
  // the panel selects it, the mark of the selected diagnostic).
  const faults = '.cm-lintRange:not(.cm-lintRange-info):not(.cm-lintRange-active)';
  await page.waitForFunction((faults) => document.querySelectorAll(faults).length === 0, faults, {timeout: 15000})
      .catch(() => {});
  check('and its diagnostic is gone', (await page.locator(faults).count()) === 0,
      await page.evaluate((faults) => [...document.querySelectorAll(faults)].map((e) =>
          e.closest('.cm-line').textContent + ' in ' + e.closest('.cm-editor').querySelector('.cm-content').getAttribute('aria-label')).join('\n'), faults));
  const remarks = await page.evaluate(() => [...document.querySelectorAll('.cm-lintRange-info')].map((e) => e.closest('.cm-line').textContent));
  check('the first station\'s par_2 is told as information, and nothing else is', remarks.length === 1 && /CALVISIO/.test(remarks[0]),
      remarks.join('\n'));

  // The viewer follows a station moved 1 km, and keeps its place.
  // Near the station, zoomed out so that 1 km keeps it in the strips.
  await shownViewer(page, (w) => w.routeViewer.goTo('PRAGELLO'));
  for (let i = 0; i < 3; ++i) await shownViewer(page, (w) => w.document.getElementById('zoom-out').click());
  await page.waitForTimeout(100);
  const stationX = (w) => {
    const label = w.routeViewer.labels().find((l) => /stations/.test(l.lane) && (l.full === 'PRAGELLO' || l.text === 'PRAGELLO'));
    return {x: label ? label.x + label.w / 2 : null, m0: w.routeViewer.view.m0, mpp: w.routeViewer.view.mpp};
  };
  const placeBefore = await shownViewer(page, stationX);
  const redraws = await viewerRedraws(page);
  await typeOver(page, 1, line, '7350', '8350');
  await viewerAfter(page, redraws);
  await page.waitForTimeout(50);
  const placeAfter = await shownViewer(page, stationX);
  check('the viewer keeps its place across the redraw',
      Math.abs(placeAfter.m0 - placeBefore.m0) < 1e-6 && Math.abs(placeAfter.mpp - placeBefore.mpp) < 1e-9,
      JSON.stringify({placeBefore, placeAfter}));
  const moved = placeAfter.x - placeBefore.x;
  check('the station moved 1 km moves 1 km in the strips', placeBefore.x !== null && placeAfter.x !== null &&
      Math.abs(moved - 1000 / placeBefore.mpp) < 2, JSON.stringify({moved, expected: 1000 / placeBefore.mpp}));

  // A click on a row of the viewer's details reveals its source line.
  await shownViewer(page, (w) => {
    const k = w.routeViewer.cellCount > 150 ? 150 : 0;
    w.routeViewer.showDetails(k);
  });
  const row = await shownViewer(page, (w) => {
    const r = w.document.querySelector('tr.to-source');
    if (!r) return null;
    r.click();
    return {file: r.dataset.file, line: Number(r.dataset.line)};
  });
  await page.waitForTimeout(100);
  const revealed = await page.evaluate(() => {
    const i = [...document.querySelectorAll('[role=tab]')].findIndex((t) => t.getAttribute('aria-selected') === 'true');
    const view = window.studio.view(i);
    return {name: window.studio.sources[i].name, line: view.state.doc.lineAt(view.state.selection.main.head).number};
  });
  check('a click on a source row of the viewer reveals its line', row !== null && revealed.line === row.line &&
      row.file.endsWith(revealed.name), JSON.stringify({row, revealed}));

  // Compile: the ZIP holds the files compile writes of the sources saved.
  const savedLine = await download(page, () => page.locator('#save-line').click());
  const savedTrain = await download(page, () => page.locator('#save-train').click());
  const zip = await download(page, () => page.getByRole('button', {name: 'Compile'}).click());
  const compiled = path.join(work, 'compiled');
  const native = tool(['compile', savedLine.path, savedTrain.path, '-o', compiled]);
  check('scenario-tool compiles the saved sources', native.status === 0 || native.status === 1, native.err);
  let zipped = new Map();
  try { zipped = unzipStored(zip.bytes); } catch (error) { check('the ZIP reads', false, error.message); }
  // Read by another unzipper too, which checks each entry's CRC.
  const tested = spawnSync('python3', ['-c', 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); ' +
      'bad = z.testzip(); print(bad or "ok", *z.namelist(), sep="\\n")', zip.path], {encoding: 'utf8'});
  check('Python\'s zipfile reads the ZIP and finds every CRC right', tested.status === 0 && tested.stdout.startsWith('ok\n'),
      tested.stdout + tested.stderr);
  const nativeFiles = fs.existsSync(compiled) ? fs.readdirSync(compiled).filter((n) => !n.startsWith('.')).sort() : [];
  check('Compile downloads one ZIP of the files compile writes', zip.name.endsWith('.zip') && nativeFiles.length === 3 &&
      JSON.stringify([...zipped.keys()].sort()) === JSON.stringify(nativeFiles),
      JSON.stringify({zip: [...zipped.keys()], native: nativeFiles}));
  for (const name of nativeFiles) {
    check('the ZIP\'s ' + name + ' is byte for byte compile\'s',
        zipped.has(name) && Buffer.compare(zipped.get(name), fs.readFileSync(path.join(compiled, name))) === 0);
  }
  await page.screenshot({path: path.join(out, 'studio.png')});
  check('no request left the page and no console error', problems.length === 0, problems.join('\n'));
} catch (error) {
  check('the studio test ran to its end', false, error.stack);
}

// An accented Windows-1252 pair, opened and saved back unchanged.
try {
  const {page, problems} = await openStudio();
  const sources = path.join(work, 'accented');
  const made = tool(['sources', sources]);
  check('scenario-tool sources writes the built-in pair', made.status === 0, made.err);
  const names = fs.readdirSync(sources).filter((n) => n.endsWith('.txt'));
  const lineName = names.find((n) => n.endsWith('_linea.txt'));
  const trainName = names.find((n) => n.endsWith('-.txt'));
  // Accented letters and the byte 0x81 Windows-1252 leaves unassigned, in
  // a station's name and in comments.
  const accent = (name, from, to) => {
    const file = path.join(sources, name);
    const text = fs.readFileSync(file, 'latin1').replace(from, to);
    fs.writeFileSync(file, Buffer.from(text, 'latin1'));
    return fs.readFileSync(file);
  };
  const lineBytes = accent(lineName, '[generale]', '-- Linea di prova: città, perché, \x80 e \x81\r\n[generale]');
  const trainBytes = accent(trainName, 'PRAGELLO', 'PRAGELLÒ');
  check('the pair holds Windows-1252 letters', lineBytes.includes(0xe0) && lineBytes.includes(0x80) &&
      trainBytes.includes(0xd2));
  await page.locator('#open-input').setInputFiles([path.join(sources, lineName), path.join(sources, trainName)]);
  // (The built-in pair has the same names and PRAGELLO: wait for the
  // line description's first line, which only the opened one has.)
  await page.waitForFunction(() => window.studio.sources[0].text.startsWith('-- Linea di prova'), null, {timeout: 5000});
  const shown = await page.evaluate(() => window.studio.sources.map((s) => s.text));
  check('the accented letters read as Windows-1252', shown[0].includes('città, perché, €') && shown[1].includes('PRAGELLÒ'),
      shown[0].slice(0, 80));
  const again = [await download(page, () => page.locator('#save-line').click()),
                 await download(page, () => page.locator('#save-train').click())];
  check('both sources save back byte for byte', again[0].name === lineName && again[1].name === trainName &&
      Buffer.compare(again[0].bytes, lineBytes) === 0 && Buffer.compare(again[1].bytes, trainBytes) === 0,
      JSON.stringify(again.map((a) => [a.name, a.bytes.length])) + ' against ' + lineBytes.length + ', ' + trainBytes.length);

  // The same pair dropped on the page, after the built-in one.
  await page.getByRole('button', {name: 'Built-in scenario'}).click();
  await page.waitForFunction(() => !window.studio.sources[1].text.includes('PRAGELLÒ'));
  await page.evaluate(({files}) => {
    const transfer = new DataTransfer();
    for (const f of files) transfer.items.add(new File([new Uint8Array(f.bytes)], f.name));
    document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, {files: [{name: trainName, bytes: [...trainBytes]}, {name: lineName, bytes: [...lineBytes]}]});
  await page.waitForFunction(() => window.studio.sources[1].text.includes('PRAGELLÒ'), null, {timeout: 5000})
      .catch(() => {});
  const dropped = await page.evaluate(() => window.studio.sources.map((s) => s.name));
  check('a pair dropped on the page opens, the line description first', dropped[0] === lineName && dropped[1] === trainName,
      JSON.stringify(dropped));

  // new's template, as scenario-tool new writes it.
  await page.getByRole('button', {name: 'New…'}).click();
  await page.getByLabel('Line name').fill('Nuova');
  await page.getByLabel('Train number').fill('7');
  await page.getByLabel('Length of the line in metres').fill('6000');
  await page.getByRole('button', {name: 'Start'}).click();
  await page.waitForFunction(() => window.studio.sources[0].name === 'Nuova_linea.txt', null, {timeout: 5000}).catch(() => {});
  const fresh = [await download(page, () => page.locator('#save-line').click()),
                 await download(page, () => page.locator('#save-train').click())];
  const newDir = path.join(work, 'new');
  tool(['new', 'Nuova', '7', '--length', '6000', '-o', newDir]);
  check('New starts from the two sources scenario-tool new writes', fresh.every((f) =>
      fs.existsSync(path.join(newDir, f.name)) && Buffer.compare(f.bytes, fs.readFileSync(path.join(newDir, f.name))) === 0),
      JSON.stringify(fresh.map((f) => f.name)));
  check('no request left the page and no console error (files)', problems.length === 0, problems.join('\n'));
} catch (error) {
  check('the studio\'s file test ran to its end', false, error.stack);
}

// The tabs, the outline of the source shown, and what the page refuses.
try {
  const {page, problems} = await openStudio();
  const names = await page.evaluate(() => window.studio.sources.map((s) => s.name));
  // What shows: the tab selected and the one that takes the focus, the
  // editor shown, the tab that labels the panel, and the outline's first
  // entries after the section header.
  const shown = async (outline) => {
    await page.waitForFunction((pattern) => new RegExp(pattern).test(document.getElementById('outline-list').innerText
        .split('\n').slice(0, 2).join(' | ')), outline.source, {timeout: 5000}).catch(() => {});
    return page.evaluate(() => ({
      tabs: [...document.querySelectorAll('[role=tab]')].map((t) => t.getAttribute('aria-selected') + '/' + t.tabIndex),
      editors: [...document.querySelectorAll('#editors .source-editor')].map((e) => !e.hidden),
      labelledBy: document.getElementById('editors').getAttribute('aria-labelledby'),
      focused: document.activeElement.id,
      outline: document.getElementById('outline-list').innerText.split('\n').slice(0, 2).join(' | '),
    }));
  };
  const lineShown = {tabs: ['true/0', 'false/-1'], editors: [true, false], labelledBy: 'tab-0'};
  const trainShown = {tabs: ['false/-1', 'true/0'], editors: [false, true], labelledBy: 'tab-1'};
  const steps = [
    {what: 'the right arrow on the line description\'s tab shows the train service', expected: trainShown,
     focused: 'tab-1', outline: /^\[generale\] \| numero vetture/,
     act: async () => { await page.locator('#tab-0').focus(); await page.keyboard.press('ArrowRight'); }},
    {what: 'the left arrow shows the line description again', expected: lineShown, focused: 'tab-0',
     outline: /^\[generale\] \| lunghezza percorso/, act: () => page.keyboard.press('ArrowLeft')},
    {what: 'a click on the train service\'s tab shows it', expected: trainShown, focused: 'tab-1',
     outline: /^\[generale\] \| numero vetture/, act: () => page.locator('#tab-1').click()},
  ];
  for (const step of steps) {
    await step.act();
    const got = await shown(step.outline);
    check(step.what + ', its outline beside it', JSON.stringify(got.tabs) === JSON.stringify(step.expected.tabs) &&
        JSON.stringify(got.editors) === JSON.stringify(step.expected.editors) &&
        got.labelledBy === step.expected.labelledBy && got.focused === step.focused && step.outline.test(got.outline),
        JSON.stringify(got));
  }
  // An entry of the outline reveals its line.
  await page.getByRole('navigation', {name: 'Outline'}).getByRole('button', {name: /^PRAGELLO km/}).click();
  await page.waitForTimeout(100);
  const selected = await page.evaluate(() => {
    const view = window.studio.view(1);
    const {from, to} = view.state.selection.main;
    return {text: view.state.sliceDoc(from, to), focused: view.hasFocus};
  });
  check('an entry of the outline selects its line', /^stazione,\s+7350,.*PRAGELLO/.test(selected.text) && selected.focused,
      JSON.stringify(selected));

  // A letter Windows-1252 cannot hold, on line 3 of the line description:
  // the viewer, Save and Compile each say where it is; Save shows it.
  await page.evaluate(() => {
    const view = window.studio.view(0);
    view.dispatch({changes: {from: view.state.doc.line(3).from, insert: '-- \u0142' + view.state.lineBreak}});
  });
  const refusal = names[0] + ':3:4: "\u0142" (U+0142) is not a Windows-1252 letter';
  await page.waitForFunction((text) => document.getElementById('viewer-note').textContent.startsWith(text), refusal,
      {timeout: 10000}).catch(() => {});
  const note = await page.locator('#viewer-note').innerText();
  check('the viewer says where the letter Windows-1252 cannot hold is', note.startsWith(refusal), note);
  // The server finds it too: the line description's tab is marked with an error.
  const marks = () => page.evaluate(() => [...document.querySelectorAll('[role=tab]')].map((t) => t.dataset.problems));
  await page.waitForFunction(() => document.getElementById('tab-0').dataset.problems === 'error', null, {timeout: 5000})
      .catch(() => {});
  check('and its tab is marked with an error', JSON.stringify(await marks()) === '["error","warning"]',
      JSON.stringify(await marks()));
  const status = () => page.evaluate(() => {
    const line = document.getElementById('status');
    return {text: line.textContent, error: line.classList.contains('error')};
  });
  // Each from the train service's tab: Save shows the line of the letter,
  // Compile leaves the tab shown.
  const refusals = [
    {what: 'Save', act: () => page.locator('#save-line').click(), tab: 'tab-0', line: 3},
    {what: 'Compile', act: () => page.getByRole('button', {name: 'Compile'}).click(), tab: 'tab-1', line: 1},
  ];
  for (const {what, act, tab, line} of refusals) {
    await page.locator('#tab-1').click();
    await page.evaluate(() => window.studio.view(0).dispatch({selection: {anchor: 0}}));
    await act();
    await page.waitForFunction((text) => document.getElementById('status').textContent.startsWith(text), refusal,
        {timeout: 5000}).catch(() => {});
    const told = {...await status(), ...await page.evaluate(() => {
      const view = window.studio.view(0);
      return {tab: document.querySelector('[role=tab][aria-selected=true]').id,
              line: view.state.doc.lineAt(view.state.selection.main.head).number};
    })};
    check(what + ' refuses the letter, told as an error on the status line' + (line > 1 ? ', and shows its line' : ''),
        told.error && told.text.startsWith(refusal) && told.tab === tab && told.line === line, JSON.stringify(told));
    await page.evaluate(() => { const line = document.getElementById('status'); line.textContent = ''; line.classList.remove('error'); });
  }
  const redraws = await viewerRedraws(page);
  await page.evaluate(() => {
    const view = window.studio.view(0);
    view.dispatch({changes: {from: view.state.doc.line(3).from, to: view.state.doc.line(4).from}});
  });
  await viewerAfter(page, redraws).catch(() => {});
  await page.waitForFunction(() => document.getElementById('tab-0').dataset.problems === '', null, {timeout: 5000})
      .catch(() => {});
  check('the letter taken out, the viewer draws again, its note goes and so does the tab\'s mark',
      (await viewerRedraws(page)) > redraws && (await page.locator('#viewer-note').innerText()) === '' &&
      JSON.stringify(await marks()) === '["","warning"]', JSON.stringify(await marks()));

  // One file alone is not a pair: the page says so and keeps its pair.
  await page.locator('#open-input').setInputFiles({name: names[1], mimeType: 'text/plain', buffer: Buffer.from('[fine]\r\n')});
  await page.waitForTimeout(200);
  const alone = await status();
  check('one file opened alone is refused, the pair kept', alone.error &&
      alone.text.startsWith('Open the two sources of one scenario together') && alone.text.includes('given: ' + names[1]) &&
      JSON.stringify(await page.evaluate(() => window.studio.sources.map((s) => s.name))) === JSON.stringify(names),
      JSON.stringify(alone));

  // New refuses a line too short: the dialog stays, with new's word; Cancel
  // closes it and keeps the pair; opened again, it has no word.
  const dialogOpen = () => page.locator('#new-dialog').evaluate((d) => d.open);
  await page.getByRole('button', {name: 'New…'}).click();
  await page.getByLabel('Length of the line in metres').fill('12');
  await page.getByRole('button', {name: 'Start'}).click();
  const refused = page.getByRole('alert');
  await page.waitForFunction(() => document.getElementById('new-error').textContent !== '', null, {timeout: 5000})
      .catch(() => {});
  const word = await refused.innerText();
  check('New refuses a line too short and says why in its dialog', (await dialogOpen()) && /12 m is too short/.test(word), word);
  await page.getByRole('button', {name: 'Cancel'}).click();
  const keptPair = await page.evaluate(() => window.studio.sources.map((s) => s.name));
  await page.getByRole('button', {name: 'New…'}).click();
  const reopened = {open: await dialogOpen(), word: await page.locator('#new-error').innerText()};
  await page.getByRole('button', {name: 'Cancel'}).click();
  check('Cancel closes it and keeps the pair; opened again it says nothing', !(await dialogOpen()) && reopened.open &&
      reopened.word === '' && JSON.stringify(keptPair) === JSON.stringify(names), JSON.stringify({keptPair, reopened}));
  check('no request left the page and no console error (tabs and refusals)', problems.length === 0, problems.join('\n'));
} catch (error) {
  check('the studio\'s tabs and refusals test ran to its end', false, error.stack);
}

// --- Speed ------------------------------------------------------------------
try {
  const ready = [], checks = [], viewer = [], viewerParts = [];
  const runs = Math.max(1, Number(options.runs) || 5);
  for (let run = 0; run < runs; ++run) {
    const {page, context} = await openStudio();
    ready.push(await page.evaluate(() => window.studio.timings.ready));
    const line = await lineOf(page, 1, '^stazione,\\s+7350,');
    const column = await page.evaluate((l) => window.studio.sources[1].text.split(/\r?\n/)[l - 1].indexOf('7350') + 1, line);
    // Edits of one keystroke that keep the scenario whole: the station's
    // position moved by 100 m and back, each waited for.
    for (let edit = 0; edit < 8; ++edit) {
      const redraws = await viewerRedraws(page);
      const checked = await page.evaluate(() => window.studio.timings.checks.length);
      await keystroke(page, 1, line, column, edit % 2 === 0 ? '4' : '3');
      await page.waitForFunction((n) => window.studio.timings.checks.length > n, checked, {timeout: 5000});
      await viewerAfter(page, redraws);
    }
    const timings = await page.evaluate(() => window.studio.timings);
    checks.push(...timings.checks);
    viewer.push(...timings.viewer);
    viewerParts.push(...timings.viewerParts.slice(1));
    await context.close();
  }
  const gzipped = zlib.gzipSync(fs.readFileSync(pagePath), {level: 9}).length;
  // The native figure: check of the built-in pair, in a timed loop.
  const pair = path.join(work, 'speed');
  const made = tool(['sources', pair]);
  check('scenario-tool sources writes the pair to time', made.status === 0, made.err);
  const pairNames = fs.readdirSync(pair).filter((n) => n.endsWith('_linea.txt') || n.endsWith('-.txt')).map((n) => path.join(pair, n));
  const native = [];
  for (let i = 0; i < 10; ++i) {
    const start = process.hrtime.bigint();
    tool(['check', ...pairNames]);
    native.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  console.log('speed (medians; ' + runs + ' page loads, ' + checks.length + ' edits):');
  console.log('  studio ready (editor and first diagnostics): ' + ms(median(ready)) + ' (target < 2000 ms)');
  console.log('  an edit to its diagnostics: ' + ms(median(checks)) + ' (target < 50 ms)');
  console.log('  viewer redrawn after the diagnostics: ' + ms(median(viewer)) + ' (target < 100 ms); from the edit, the page made in ' +
      ms(median(viewerParts.map((p) => p.page))) + ' and drawn in its frame in ' + ms(median(viewerParts.map((p) => p.frame))));
  console.log('  page: ' + fs.statSync(pagePath).size + ' bytes, ' + gzipped + ' gzipped (target < 1.5 MB)');
  console.log('  native scenario-tool check of the built-in pair (a process each): ' + ms(median(native)));
  // The times are reported, never tested: a loaded machine would fail
  // them by chance. The page's size is the page's own.
  check('the page under 1.5 MB gzipped', gzipped < 1.5e6);
} catch (error) {
  check('the speed test ran to its end', false, error.stack);
}
await browser.close();
fs.rmSync(work, {recursive: true, force: true});
finish();
