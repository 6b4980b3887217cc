// Diagnostics as the language server publishes them, shown in their editor,
// with the server's quick fixes as the diagnostics' actions (asked for each
// diagnostic once it is shown).
import {setDiagnostics} from '@codemirror/lint';
import {LSPPlugin} from '@codemirror/lsp-client';

function toSeverity(severity) {
  return severity === 1 ? 'error' : severity === 2 ? 'warning' : severity === 3 ? 'info' : 'hint';
}
function applyEdits(view, edits) {
  const plugin = LSPPlugin.get(view);
  if (!plugin) return;
  const changes = edits.map((edit) => ({
    from: plugin.unsyncedChanges.mapPos(plugin.fromPosition(edit.range.start, plugin.syncedDoc)),
    to: plugin.unsyncedChanges.mapPos(plugin.fromPosition(edit.range.end, plugin.syncedDoc)),
    insert: edit.newText,
  }));
  view.dispatch({changes, userEvent: 'input.quickfix'});
}
function diagnosticOf(plugin, item) {
  return {
    from: plugin.unsyncedChanges.mapPos(plugin.fromPosition(item.range.start, plugin.syncedDoc)),
    to: plugin.unsyncedChanges.mapPos(plugin.fromPosition(item.range.end, plugin.syncedDoc)),
    severity: toSeverity(item.severity ?? 1),
    message: item.message,
  };
}
async function withQuickFixes(client, view, uri, items, shown) {
  const fixes = await Promise.all(items.map((item) => client.request('textDocument/codeAction', {
    textDocument: {uri}, range: item.range, context: {diagnostics: [item], only: ['quickfix']},
  }).catch(() => [])));
  if (!fixes.some((list) => list && list.length > 0)) return;
  const plugin = LSPPlugin.get(view);
  if (!plugin || view.state.doc !== shown) return;  // edited since: the next check brings its own
  view.dispatch(setDiagnostics(view.state, items.map((item, i) => ({
    ...diagnosticOf(plugin, item),
    actions: (fixes[i] || []).filter((action) => action.edit && action.edit.changes && action.edit.changes[uri])
        .map((action) => ({name: action.title, apply: (v) => applyEdits(v, action.edit.changes[uri])})),
  }))));
}

// The client's extension (LSPClient's `extensions`) that shows them;
// `checked(view, diagnostics)` is told of each publication shown, with the
// server's diagnostics, before their fixes are asked for.
export function diagnosticsWithFixes(checked) {
  return {
    clientCapabilities: {textDocument: {publishDiagnostics: {versionSupport: true},
      codeAction: {codeActionLiteralSupport: {codeActionKind: {valueSet: ['quickfix']}}}}},
    notificationHandlers: {
      'textDocument/publishDiagnostics': (client, params) => {
        const file = client.workspace.getFile(params.uri);
        if (!file || (params.version != null && params.version !== file.version)) return false;
        const view = file.getView();
        const plugin = view && LSPPlugin.get(view);
        if (!plugin) return false;
        view.dispatch(setDiagnostics(view.state, params.diagnostics.map((item) => diagnosticOf(plugin, item))));
        checked(view, params.diagnostics);
        if (params.diagnostics.length > 0) withQuickFixes(client, view, params.uri, params.diagnostics, view.state.doc);
        return true;
      },
    },
  };
}
