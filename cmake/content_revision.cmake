# lumora_content_revision(TARGET ASSETS_DIR): adds to TARGET a generated source
# defining BuiltinImport::revision(), one fingerprint of the shipped files per
# built-in pack. CMake runs again when a pack file changes; only that source
# recompiles.
function(_lumora_pack_revision out assets)
  set(_hashes "")
  foreach(_file IN LISTS ARGN)
    file(SHA1 "${assets}/${_file}" _hash)
    string(APPEND _hashes "${_hash}")
  endforeach()
  string(SHA1 _revision "${_hashes}")
  set(${out} "${_revision}" PARENT_SCOPE)
endfunction()

function(lumora_content_revision target assets)
  set(_files words.json ipa.json)
  _lumora_pack_revision(_ogden "${assets}" words.json ipa.json)
  set(_rows "        {\"ogden_850\", \"${_ogden}\"},\n")
  foreach(_term grade7a grade7b grade8a grade8b grade9a grade9b)
    set(_term_files "")
    foreach(_kind words phrases sentences)
      list(APPEND _term_files "${_kind}/fltrp_${_term}_${_kind}_structured/fltrp_${_term}_${_kind}.json")
    endforeach()
    _lumora_pack_revision(_revision "${assets}" ${_term_files})
    string(APPEND _rows "        {\"fltrp_${_term}\", \"${_revision}\"},\n")
    list(APPEND _files ${_term_files})
  endforeach()
  list(TRANSFORM _files PREPEND "${assets}/")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_files})
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/content_revision.cpp" CONTENT
"// Written by CMake from the packs' files.
#include \"core/database/builtin_import.h\"

#include <QHash>

QString BuiltinImport::revision(const QString &packId)
{
    static const QHash<QString, QString> revisions{
${_rows}    };
    return revisions.value(packId);
}
")
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/content_revision.cpp")
endfunction()
