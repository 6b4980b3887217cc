// The page's dialogs: New… (the two sources `scenario-tool new` writes, of
// a line name, a train number and a length, made by the module) and Open…
// (the browser's file picker).

// button: the New… button; dialog: its dialog, whose form holds `fields`
// ({line, train, length}), `error` (where a refusal is told) and `cancel`;
// call: the module's calls (worker_client.js); openPair(files, origin).
export function newScenarioDialog({button, dialog, form, fields, error, cancel, call, openPair}) {
  async function start(event) {
    event.preventDefault();
    try {
      const files = await call('newScenarioSources', {
        lineName: fields.line.value, trainNumber: fields.train.value, length: fields.length.value,
      });
      dialog.close();
      openPair(files, 'new');
    } catch (refusal) {
      error.textContent = refusal.message;
    }
  }
  button.addEventListener('click', () => { error.textContent = ''; dialog.showModal(); });
  form.addEventListener('submit', start);
  cancel.addEventListener('click', () => dialog.close());
}

// button: the Open… button; input: the hidden file input it clicks;
// openFiles(files) is told of the files picked.
export function openFilesDialog({button, input, openFiles}) {
  input.addEventListener('change', (event) => { openFiles(event.target.files); event.target.value = ''; });
  button.addEventListener('click', () => input.click());
}
