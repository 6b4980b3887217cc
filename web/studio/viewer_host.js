// The host the route viewer's page finds in its frame. In the editor the
// page runs in a webview and answers to the webview's API
// (acquireVsCodeApi): it keeps its place in the webview's state, which
// outlives a redraw, and a row of the sources posts {type: 'reveal', file,
// line}. In the studio this stands in for it and tells the studio, the
// frame's parent, as messages:
//   {viewer: 'state', state}      the place the page keeps
//   {viewer: 'message', message}  what the page posts
//   {viewer: 'drawn'}             the page's first picture of the strips
//                                 (its 'viewer-first-picture' mark), told at
//                                 once: an observer of marks would be told
//                                 later
// `kept` is the state a new page starts from: the place the last one kept.
// The function runs in the frame, handed over as the text of a script
// (viewerHostScript): it uses nothing of this module.
function viewerHost(kept) {
  window.acquireVsCodeApi = () => {
    let state = structuredClone(kept);
    return {
      getState: () => state,
      setState: (next) => {
        state = next;
        parent.postMessage({viewer: 'state', state: next}, '*');
      },
      postMessage: (message) => {
        parent.postMessage({viewer: 'message', message}, '*');
      },
    };
  };
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    const entry = mark(name, ...rest);
    if (name === 'viewer-first-picture') parent.postMessage({viewer: 'drawn'}, '*');
    return entry;
  };
}

// The script element to put first in the page's head: the host, keeping
// `fragment` (the place the last page told; null for none).
export function viewerHostScript(fragment) {
  const kept = JSON.stringify(fragment ? {fragment} : null).replace(/</g, '\\u003c');
  return '<script>(' + viewerHost + ')(' + kept + ');</' + 'script>';
}
