# The document windows' PDFs: drawn by resources/documents/make_documents.py,
# turned into PDF with rsvg-convert at build time and embedded in the program
# as the Qt resources :/documents/<name>.pdf, so nothing extra is installed and
# no path of the build machine ends up in the program.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(QUILLMAR_DOCUMENTS
  Zirur_2020_specification Zedav_2022_specification Vadid_2024_specification Duziv_2026_specification
  V2OZ_Type_I_specification V2OZ_Type_II_specification V2OZ_Type_III_specification
  Zirur_2020_acoustic_centre Zedav_2022_acoustic_centre Vadid_2024_acoustic_centre Duziv_2026_acoustic_centre
  V2OZ_IMU_dimensions)
set(documents_dir ${CMAKE_CURRENT_BINARY_DIR}/documents)
set(documents_script ${CMAKE_CURRENT_SOURCE_DIR}/resources/documents/make_documents.py)

set(documents_pdfs)
set(documents_entries)
foreach(name ${QUILLMAR_DOCUMENTS})
  list(APPEND documents_pdfs ${documents_dir}/${name}.pdf)
  string(APPEND documents_entries "    <file>${name}.pdf</file>\n")
endforeach()

add_custom_command(OUTPUT ${documents_pdfs}
  COMMAND Python3::Interpreter ${documents_script} ${documents_dir} ${RSVG_CONVERT}
  DEPENDS ${documents_script}
  COMMENT "Drawing the document sheets and drawings"
  VERBATIM)

set(documents_qrc ${documents_dir}/documents.qrc)
file(CONFIGURE OUTPUT ${documents_qrc}
  CONTENT "<RCC>\n  <qresource prefix=\"/documents\">\n${documents_entries}  </qresource>\n</RCC>\n")

set(documents_cpp ${documents_dir}/qrc_documents.cpp)
add_custom_command(OUTPUT ${documents_cpp}
  COMMAND Qt6::rcc --name documents -o ${documents_cpp} ${documents_qrc}
  DEPENDS ${documents_qrc} ${documents_pdfs}
  COMMENT "Embedding the document PDFs"
  VERBATIM)
set_source_files_properties(${documents_cpp} PROPERTIES SKIP_AUTOGEN ON)
target_sources(quillmar_app PRIVATE ${documents_cpp})
