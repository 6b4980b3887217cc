// The two sources of a scenario, the line description first, each in an
// editor of its own under a tab; one shown at a time. Each source:
// {role, name, lineEnd, uri, view, box, tab}.
import {EditorState} from '@codemirror/state';
import {EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection,
  ViewPlugin} from '@codemirror/view';
import {defaultKeymap, history, historyKeymap} from '@codemirror/commands';
import {searchKeymap, highlightSelectionMatches} from '@codemirror/search';
import {completionKeymap} from '@codemirror/autocomplete';
import {lintGutter, lintKeymap} from '@codemirror/lint';
import {LSPPlugin} from '@codemirror/lsp-client';
import {windows1252Text, windows1252Bytes, lineEndOf} from './windows1252.js';

// The folder the sources stand in, for the language server.
export const rootUri = 'file:///studio/';
const uriOf = (name) => rootUri + encodeURIComponent(name);
const roles = ['line description', 'train service'];

// The pair in `editors` (the tab panel) and `tabs` (the tab list), its
// names on `saveButtons` (the line description's, the train service's) and
// in the page's title; each editor a document of `client`. Told:
//   onEdit()  after each edit of a document the server has
//   onShow()  after a source is shown
export function sourcePair({client, editors, tabs, saveButtons, onEdit, onShow}) {
  let sources = [];
  let active = 0;

  const editWatcher = ViewPlugin.fromClass(class {
    update(update) {
      if (update.docChanged && LSPPlugin.get(update.view)) onEdit();
    }
  });
  function editorOf(source, text) {
    source.box = document.createElement('div');
    source.box.className = 'source-editor';
    editors.append(source.box);
    return new EditorView({
      parent: source.box,
      state: EditorState.create({
        doc: text,
        extensions: [
          EditorState.lineSeparator.of(source.lineEnd),
          lineNumbers(), highlightActiveLineGutter(), highlightActiveLine(), drawSelection(), history(),
          highlightSelectionMatches(), lintGutter(),
          keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, ...completionKeymap, ...lintKeymap]),
          client.plugin(source.uri, source.role === roles[0] ? 'scenario-line' : 'scenario-train'),
          editWatcher,
          EditorView.contentAttributes.of({'aria-label': source.role + ' ' + source.name}),
        ],
      }),
    });
  }

  // The pair replaced by `files`: [{name, bytes}], Windows-1252 bytes, the
  // line description first. Nothing is shown until show().
  function replace(files) {
    for (const source of sources) {
      source.view.destroy();
      source.box.remove();
    }
    sources = files.map((file, i) => {
      const text = windows1252Text(file.bytes);
      const source = {role: roles[i], name: file.name, lineEnd: lineEndOf(text), uri: uriOf(file.name)};
      source.view = editorOf(source, text);
      return source;
    });
    tabs.replaceChildren(...sources.map((source, i) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.setAttribute('role', 'tab');
      tab.id = 'tab-' + i;
      tab.textContent = source.name;
      tab.title = 'The ' + source.role + ', ' + source.name;
      tab.addEventListener('click', () => show(i));
      source.tab = tab;
      return tab;
    }));
    saveButtons[0].textContent = 'Save ' + sources[0].name;
    saveButtons[1].textContent = 'Save ' + sources[1].name;
    document.title = sources[0].name + ' and ' + sources[1].name + ': scenario studio';
  }
  function show(i) {
    active = i;
    sources.forEach((source, j) => {
      source.box.hidden = j !== i;
      source.tab.setAttribute('aria-selected', String(j === i));
      source.tab.tabIndex = j === i ? 0 : -1;
    });
    editors.setAttribute('aria-labelledby', 'tab-' + i);
    sources[i].view.requestMeasure();
    onShow();
  }
  // `source` shown, its line `line` (from 1, held to the text) selected.
  function reveal(source, line) {
    const i = sources.indexOf(source);
    if (i < 0) return;
    show(i);
    const view = source.view;
    const at = view.state.doc.line(Math.max(1, Math.min(line, view.state.doc.lines)));
    view.dispatch({selection: {anchor: at.from, head: at.to}, effects: EditorView.scrollIntoView(at.from, {y: 'center'})});
    view.focus();
  }
  // The bytes of a source as it would be saved, or an error that names the
  // place of the first letter Windows-1252 cannot hold.
  function bytesOf(source) {
    return windows1252Bytes(source.view.state.sliceDoc(0), source.name);
  }

  tabs.addEventListener('keydown', (event) => {
    if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
      show(1 - active);
      sources[active].tab.focus();
    }
  });

  return {
    // The two sources, the line description first (none before the first
    // replace).
    get sources() { return sources; },
    // The source shown.
    get shown() { return sources[active]; },
    sourceOf: (view) => sources.find((source) => source.view === view),
    named: (name) => sources.find((source) => source.name === name),
    replace,
    show,
    reveal,
    bytesOf,
    // The pair as the module's calls take it (viewPage, compileSources),
    // or bytesOf's error.
    request() {
      return {
        lineDescription: {name: sources[0].name, bytes: bytesOf(sources[0])},
        trainService: {name: sources[1].name, bytes: bytesOf(sources[1])},
      };
    },
    // A source's tab marked with its worst problem, as the server's
    // diagnostics tell them.
    markProblems(source, diagnostics) {
      const errors = diagnostics.filter((d) => d.severity === 1).length;
      source.tab.dataset.problems = errors > 0 ? 'error' : diagnostics.length > 0 ? 'warning' : '';
    },
  };
}
