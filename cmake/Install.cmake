# Installing and packaging: `cmake --install build --prefix P` gives P/bin/salon, the content in
# P/share/salon/assets (where the program looks when its own folder has none), the menu entry and the
# icon; `cpack -G DEB` in the build folder makes a package that installs to /usr.
include(GNUInstallDirs)

install(TARGETS salon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/salon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(TARGET content)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets DESTINATION ${CMAKE_INSTALL_DATADIR}/salon)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

set(CPACK_PACKAGE_NAME salon)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "The salon developers <salon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Beauty salon game: spa, makeup, dresses and a photo of the look")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries it links, as dpkg-shlibdeps finds them; the fonts it asks fontconfig for by family.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-comic-neue, fontconfig")
include(CPack)
