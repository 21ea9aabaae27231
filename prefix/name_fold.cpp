/*
 * Folds a name to upper case one UTF-16 unit at a time, with a short path for ASCII that needs
 * neither a conversion nor a locale.
 */
#include "prefix/name_fold.h"

#include <locale.h>
#include <wctype.h>

#include <cwctype>

#include "prefix/code_page.h"

namespace tavlek::prefix {

void FoldNameInto(std::string_view utf8, std::u16string& folded) {
  bool ascii = true;
  for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    folded.resize(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const char c = utf8[i];
      // Lower-case letters lie 0x20 above their capitals: 'a' (0x61) becomes 'A' (0x41), and other
      // characters pass unchanged.
      folded[i] = static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    }
    return;
  }
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  folded = Utf8ToUtf16(utf8);
  for (char16_t& unit : folded) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    unit = static_cast<char16_t>(unicode != nullptr ? towupper_l(unit, unicode) : std::towupper(unit));
  }
}

}  // namespace tavlek::prefix
