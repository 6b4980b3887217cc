// The page's status line: what the studio last did, or what went wrong.
// statusLine(element) gives the one function that writes it,
// say(text, error): `text` shown, marked as an error when `error` is true.
export function statusLine(element) {
  return function say(text, error = false) {
    element.textContent = text;
    element.classList.toggle('error', error);
  };
}
