// Figures for the browser test and for authors who want to know, in
// `figures` (the page hands them out as window.studio.timings):
//   ready        when the first diagnostics came (ms from the page's start)
//   checks       each edit to its diagnostics
//   viewer       each edit's diagnostics to the viewer showing the edit
//   viewerParts  each viewer's page: {page: made, frame: drawn in its frame}
export function editTimings() {
  const figures = {ready: null, checks: [], viewer: [], viewerParts: []};
  // The last edit: when it was made, its diagnostics came and the viewer
  // showed it.
  let edit = null;
  function time(part) {
    if (!edit || edit[part] !== null) return;
    edit[part] = performance.now();
    if (part === 'diagnosed') figures.checks.push(edit.diagnosed - edit.at);
    if (edit.diagnosed !== null && edit.drawn !== null) figures.viewer.push(Math.max(0, edit.drawn - edit.diagnosed));
  }
  return {
    figures,
    // An edit made now.
    edited() { edit = {at: performance.now(), diagnosed: null, drawn: null}; },
    // Another pair opened: no edit to time.
    forget() { edit = null; },
    // The last edit, to hand back to viewerDrawn once the viewer's page
    // asked for now is drawn.
    get lastEdit() { return edit; },
    // Diagnostics came.
    diagnosed() {
      time('diagnosed');
      if (figures.ready === null) {
        figures.ready = performance.now();
        performance.mark('studio-ready');
      }
    },
    // A viewer's page drawn, made of the texts of `shows` (lastEdit when it
    // was asked for): the edit's time counts when no edit came since.
    viewerDrawn(parts, shows) {
      figures.viewerParts.push(parts);
      if (shows === edit) time('drawn');
    },
  };
}
