// The outline of the source shown: the symbols the language server lists
// for it (textDocument/documentSymbol), a button each that reveals its
// line, in `list`. refresh() asks again; an answer that comes after a later
// question, or for a source no longer shown, is dropped.
export function sourceOutline({client, pair, list}) {
  let asked = 0;
  async function refresh() {
    const source = pair.shown;
    if (!source) return;
    const question = ++asked;
    client.sync();
    let symbols;
    try {
      symbols = await client.request('textDocument/documentSymbol', {textDocument: {uri: source.uri}});
    } catch {
      return;
    }
    if (question !== asked || pair.shown !== source) return;
    const listOf = (items) => {
      const ul = document.createElement('ul');
      for (const symbol of items || []) {
        const li = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = symbol.name + (symbol.detail ? ' ' + symbol.detail : '');
        const range = symbol.selectionRange || symbol.range || (symbol.location && symbol.location.range);
        button.addEventListener('click', () => pair.reveal(source, range.start.line + 1));
        li.append(button);
        if (symbol.children && symbol.children.length) li.append(listOf(symbol.children));
        ul.append(li);
      }
      return ul;
    };
    list.replaceChildren(listOf(symbols));
  }
  return {refresh};
}
