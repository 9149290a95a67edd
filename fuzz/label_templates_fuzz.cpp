// Label template files on any bytes: the XML reader and the template reader
// either give templates whose labels all have a size, or refuse the text
// with a message; neither may crash or loop.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "label_templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  for (const auto check : {qrlayout::TTemplateCheck::Strict, qrlayout::TTemplateCheck::Lenient}) {
    try {
      std::vector<qrlayout::TLabelTemplate> templates =
          qrlayout::ReadTemplates(xml, "fuzz.xml", qrlayout::PaperSize, check);
      qrlayout::ResolveEquivalents(templates);
      for (const qrlayout::TLabelTemplate& t : templates) {
        if (t.Layout.Cells.empty())
          __builtin_trap();
        qrlayout::LayoutProblem(t.Layout);
      }
    } catch (const std::invalid_argument&) {
    }
  }
  return 0;
}
