// The viewer: the route viewer's own page of the sources, as `scenario-tool
// view` makes it, in a frame. It keeps its place through the host it finds
// in its frame (viewer_host.js): the place it last told is handed to the
// next page. Two frames take turns, so that the one shown stays until the
// next has drawn.
import {viewerHostScript} from './viewer_host.js';

// frames: the two frames; note: where to say why no page is shown;
// call: the module's calls (worker_client.js); request(): the sources as
// viewPage takes them (it throws an error to show when they cannot be);
// timings: editTimings(); onReveal(name, line): a row of the page's sources
// clicked, for the line `line` (from 1) of the source named `name`.
export function viewerFrames({frames, note, call, request, timings, onReveal}) {
  let keptPlace = null;
  let busy = false;
  let wanted = false;
  let turn = 0;
  // Each frame's page being loaded: what its first picture resolves.
  const drawing = new Map();

  // A page of the sources as they are now; asked for while one is being
  // made, it is made once that one is done.
  async function refresh() {
    if (busy) { wanted = true; return; }
    busy = true;
    wanted = false;
    const shows = timings.lastEdit;
    try {
      let asked;
      try {
        asked = request();
      } catch (error) {
        note.textContent = error.message;
        return;
      }
      const askedAt = performance.now();
      const {report, page} = await call('viewPage', asked);
      if (page === null) {
        note.textContent = 'The route viewer shows the last route that compiled: ' +
          (report.refusal || report.message || 'this one stopped') + '.';
        return;
      }
      note.textContent = '';
      // A page of texts edited since is not shown: the next one is made at once.
      if (wanted) return;
      const madeAt = performance.now();
      const frame = frames[turn];
      turn = 1 - turn;
      const drawn = new Promise((resolve) => { drawing.set(frame, resolve); });
      frame.srcdoc = page.replace('<head>', '<head>' + viewerHostScript(keptPlace));
      await drawn;
      for (const f of frames) {
        f.classList.toggle('shown', f === frame);
        f.setAttribute('aria-hidden', String(f !== frame));
        f.tabIndex = f === frame ? 0 : -1;
      }
      timings.viewerDrawn({page: madeAt - askedAt, frame: performance.now() - madeAt}, shows);
      performance.mark('viewer-redrawn');
    } catch (error) {
      note.textContent = 'The route viewer could not be drawn: ' + error.message;
    } finally {
      busy = false;
      if (wanted) refresh();
    }
  }

  window.addEventListener('message', (event) => {
    const frame = frames.find((f) => f.contentWindow === event.source);
    if (!frame || !event.data || typeof event.data !== 'object') return;
    if (event.data.viewer === 'drawn' && drawing.has(frame)) {
      drawing.get(frame)();
      drawing.delete(frame);
    } else if (event.data.viewer === 'state' && frame.classList.contains('shown') && event.data.state) {
      keptPlace = event.data.state.fragment;
    } else if (event.data.viewer === 'message') {
      const message = event.data.message;
      if (message && message.type === 'reveal' && Number.isInteger(message.line) && message.line >= 1) {
        onReveal(String(message.file).replace(/^.*[\\/]/, ''), message.line);
      }
    }
  });

  return {
    refresh,
    // Another pair opened: its first page starts from its own place.
    forgetPlace() { keptPlace = null; },
    // No page being made or wanted.
    get idle() { return !busy && !wanted; },
  };
}
