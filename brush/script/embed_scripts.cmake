# Writes OUT: a C++ source holding every file of SCRIPTS as bytes, for BuiltinBrushScripts().
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
set(body "")
set(table "")
set(index 0)
foreach(path ${SCRIPTS})
  get_filename_component(name ${path} NAME)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kScript${index}[] = {${bytes}0};\n")
  string(APPEND table "        {\"${name}\", reinterpret_cast<const char*>(kScript${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from data/brush_script/ at build time; do not edit.
#include \"brush/script/script_host.h\"

namespace vuvo {
namespace {
${body}}  // namespace

const std::vector<TBuiltinScript>& BuiltinBrushScripts() {
    static const std::vector<TBuiltinScript> scripts = {
${table}    };
    return scripts;
}

}  // namespace vuvo
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
