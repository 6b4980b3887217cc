// The scenario studio: the two sources of a scenario in two editors, checked
// as they are typed by the project's language server (in a worker, on the
// scenario compiler's WebAssembly module), the route viewer beside them, and
// the sources opened, saved and compiled as files on the author's disk.
// Bundled by esbuild (web/studio/build_studio.mjs) into one script of the
// page; the worker's text stands in the page beside it.
//
// This module wires the page's parts, each a module that owns its state:
//   status_line.js    the status line
//   worker_client.js  the two workers and the calls of the module
//   timings.js        the figures of window.studio.timings
//   diagnostics.js    the server's diagnostics and quick fixes in the editors
//   source_pair.js    the two sources: their editors and tabs
//   outline.js        the outline of the source shown
//   viewer_frame.js   the route viewer's page in its frames
//   viewer_host.js    the host that page finds in its frame
//   source_files.js   opening, saving and compiling files
//   dialogs.js        New… and Open…
// and hands out window.studio, for tests and measurements.
import {openLintPanel} from '@codemirror/lint';
import {LSPClient, serverCompletion, hoverTooltips, signatureHelp} from '@codemirror/lsp-client';
import {statusLine} from './status_line.js';
import {startWorkers} from './worker_client.js';
import {editTimings} from './timings.js';
import {diagnosticsWithFixes} from './diagnostics.js';
import {rootUri, sourcePair} from './source_pair.js';
import {sourceOutline} from './outline.js';
import {viewerFrames} from './viewer_frame.js';
import {sourceFiles, takeDroppedFiles} from './source_files.js';
import {newScenarioDialog, openFilesDialog} from './dialogs.js';

const $ = (id) => document.getElementById(id);
const say = statusLine($('status'));
const timings = editTimings();
const workers = startWorkers($('studio-worker').textContent, (text) => say(text, true));
const call = workers.call;

// After each check of a source: the timings, its tab's mark and the outline.
function checked(source, diagnostics) {
  timings.diagnosed();
  pair.markProblems(source, diagnostics);
  outline.refresh();
}
const client = new LSPClient({
  rootUri,
  timeout: 10000,
  extensions: [
    diagnosticsWithFixes((view, diagnostics) => {
      const source = pair.sourceOf(view);
      if (source) checked(source, diagnostics);
    }),
    serverCompletion(), hoverTooltips(), signatureHelp(),
  ],
}).connect(workers.transport);

const pair = sourcePair({
  client,
  editors: $('editors'),
  tabs: $('tabs'),
  saveButtons: [$('save-line'), $('save-train')],
  // Every edit goes to the server at once; the worker checks once a burst
  // of messages has been read. The viewer's page is asked for at once too,
  // in the other worker, so that it is drawn about when the diagnostics
  // come.
  onEdit() {
    timings.edited();
    client.sync();
    viewer.refresh();
  },
  onShow: () => outline.refresh(),
});
const outline = sourceOutline({client, pair, list: $('outline-list')});
const viewer = viewerFrames({
  frames: [$('viewer-a'), $('viewer-b')],
  note: $('viewer-note'),
  call,
  request: () => pair.request(),
  timings,
  onReveal(name, line) {
    const source = pair.named(name);
    if (source) pair.reveal(source, line);
  },
});

// Opens a pair: [{name, bytes}] with the line description first; `origin`
// says where it came from.
function openPair(files, origin) {
  pair.replace(files);
  viewer.forgetPlace();
  timings.forget();
  pair.show(0);
  viewer.refresh();
  say('Opened ' + origin + ': ' + pair.sources[0].name + ' and ' + pair.sources[1].name + '.');
}

const files = sourceFiles({pair, call, say, openPair});
openFilesDialog({button: $('open'), input: $('open-input'), openFiles: files.openFiles});
$('built-in').addEventListener('click', async () => openPair(await call('builtInSources'), 'the built-in scenario'));
newScenarioDialog({
  button: $('new'),
  dialog: $('new-dialog'),
  form: $('new-form'),
  fields: {line: $('new-line'), train: $('new-train'), length: $('new-length')},
  error: $('new-error'),
  cancel: $('new-cancel'),
  call,
  openPair,
});
$('save-line').addEventListener('click', () => files.save(0));
$('save-train').addEventListener('click', () => files.save(1));
$('compile').addEventListener('click', files.compile);
$('problems').addEventListener('click', () => openLintPanel(pair.shown.view));
takeDroppedFiles(document, files.openFiles);

// For tests and measurements.
window.studio = {
  timings: timings.figures,
  get sources() { return pair.sources.map((s) => ({name: s.name, text: s.view.state.sliceDoc(0)})); },
  view: (i) => pair.sources[i].view,
  reveal: (i, line) => pair.reveal(pair.sources[i], line),
  // No viewer's page being made or wanted.
  get viewerIdle() { return viewer.idle; },
  show: (i) => pair.show(i),
};

workers.started.then(async () => {
  openPair(await call('builtInSources'), 'the built-in scenario');
}).catch((error) => say(error.message, true));
