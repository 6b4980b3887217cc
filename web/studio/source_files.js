// The sources as files on the author's disk: a pair opened from the files
// given (picked, or dropped on the page), a source saved as Windows-1252,
// and the compiled files downloaded in one ZIP.
import {zipStored} from './zip_stored.js';

const isLineDescription = (name) => /_linea\.txt$/i.test(name);

// `bytes` given to the browser to save as `name`.
function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], {type}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// pair: sourcePair(); call: the module's calls (worker_client.js); say: the
// status line's; openPair(files, origin): opens [{name, bytes}], the line
// description first.
export function sourceFiles({pair, call, say, openPair}) {
  // Opens the pair among `fileList` (a FileList or an array of File).
  async function openFiles(fileList) {
    const files = Array.from(fileList);
    const txt = files.filter((f) => /\.txt$/i.test(f.name));
    const line = txt.filter((f) => isLineDescription(f.name));
    const train = txt.filter((f) => !isLineDescription(f.name));
    if (line.length !== 1 || train.length !== 1) {
      say('Open the two sources of one scenario together: its line description (NAME_linea.txt) and its ' +
          'train service (NAME_NUMBER-.txt); ' + (files.length === 0 ? 'no file was given' :
          'given: ' + files.map((f) => f.name).join(', ')) + '.', true);
      return;
    }
    const read = async (file) => ({name: file.name, bytes: new Uint8Array(await file.arrayBuffer())});
    openPair([await read(line[0]), await read(train[0])], 'from disk');
  }
  // Saves source `i` (0: the line description, 1: the train service).
  function save(i) {
    const source = pair.sources[i];
    try {
      download(source.name, pair.bytesOf(source), 'text/plain');
      say('Saved ' + source.name + ' as Windows-1252.');
    } catch (error) {
      pair.reveal(source, error.line || 1);
      say(error.message, true);
    }
  }
  async function compile() {
    let asked;
    try {
      asked = pair.request();
    } catch (error) {
      say(error.message, true);
      return;
    }
    const {report, files} = await call('compileSources', asked);
    if (files.length === 0) {
      say('Nothing compiled: ' + (report.refusal || report.message || report.outcome) + '.', true);
      return;
    }
    const stem = pair.sources[1].name.replace(/-?\.txt$/i, '');
    download(stem + '.zip', zipStored(files, new Date()), 'application/zip');
    say('Compiled ' + files.map((f) => f.name).join(', ') + ' into ' + stem + '.zip' +
        (report.outcome === 'error' ? '; the compile recorded ' + (report.message || 'an error') : '') + '.',
        report.outcome !== 'compiled');
  }
  return {openFiles, save, compile};
}

// The page as a place to drop the two sources on: its body marked while
// files are dragged over it, openFiles(files) told of a drop.
export function takeDroppedFiles(page, openFiles) {
  page.addEventListener('dragover', (event) => { event.preventDefault(); page.body.classList.add('dropping'); });
  page.addEventListener('dragleave', () => page.body.classList.remove('dropping'));
  page.addEventListener('drop', (event) => {
    event.preventDefault();
    page.body.classList.remove('dropping');
    openFiles(event.dataTransfer.files);
  });
}
