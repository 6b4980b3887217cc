#include "compiler/error_reporting.h"

#include "compiler/fields/error_numbers.h"

namespace scenario {

std::string ErrorMessage(std::string_view numero) {
  std::string text = kErroreShown;
  text += numero;
  return text;
}

void errore(Window& window, std::string_view numero) {
  window.ShowMessageBox(ErrorMessage(numero));
  throw ErroreShown{std::string(numero)};
}

}  // namespace scenario
