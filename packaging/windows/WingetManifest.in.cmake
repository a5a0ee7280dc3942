# Run by CPack after it made the setup program (CPACK_POST_BUILD_SCRIPTS);
# configured by WingetManifest.cmake.
set(id "@KELVARO_WINGET_ID@")
set(version "@PROJECT_VERSION@")
set(setup_name "@KELVARO_WINDOWS_SETUP@.exe")
set(setup "")
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${file}" NAME)
  if(name STREQUAL setup_name)
    set(setup "${file}")
  endif()
endforeach()
if(NOT setup)
  message(FATAL_ERROR "winget manifest: CPack made no ${setup_name} (${CPACK_PACKAGE_FILES})")
endif()
# CPack copies the package into its package folder after these scripts.
if(CPACK_PACKAGE_DIRECTORY)
  set(folder "${CPACK_PACKAGE_DIRECTORY}")
else()
  get_filename_component(folder "${setup}" DIRECTORY)
endif()
file(SHA256 "${setup}" sha256)
string(TOUPPER "${sha256}" sha256)

set(header "# Written by the build from the same facts as ${setup_name}.")
file(WRITE "${folder}/${id}.yaml" "${header}
PackageIdentifier: ${id}
PackageVersion: '${version}'
DefaultLocale: en-US
ManifestType: version
ManifestVersion: 1.6.0
")
file(WRITE "${folder}/${id}.installer.yaml" "${header}
PackageIdentifier: ${id}
PackageVersion: '${version}'
InstallerType: nullsoft
Scope: machine
InstallModes:
- interactive
- silent
- silentWithProgress
InstallerSwitches:
  Silent: /S
  SilentWithProgress: /S
  InstallLocation: /D=<INSTALLPATH>
UpgradeBehavior: install
# The setup program's own exit codes (0 is success): cancelled, a copy of the
# program running, failed (nothing changed, or an entry that says what to
# do), another setup program running.
ExpectedReturnCodes:
- InstallerReturnCode: 1
  ReturnResponse: cancelledByUser
- InstallerReturnCode: 2
  ReturnResponse: packageInUse
- InstallerReturnCode: 3
  ReturnResponse: custom
- InstallerReturnCode: 4
  ReturnResponse: installInProgress
ElevationRequirement: elevatesSelf
ProductCode: '@KELVARO_UNINSTALL_KEY_NAME@'
AppsAndFeaturesEntries:
- DisplayName: '@KELVARO_TITLE@'
  Publisher: '@KELVARO_MAKER@'
  DisplayVersion: '${version}'
  ProductCode: '@KELVARO_UNINSTALL_KEY_NAME@'
Installers:
- Architecture: @KELVARO_WINGET_ARCH@
  InstallerUrl: @KELVARO_WINGET_INSTALLER_URL@
  InstallerSha256: ${sha256}
ManifestType: installer
ManifestVersion: 1.6.0
")
file(WRITE "${folder}/${id}.locale.en-US.yaml" "${header}
PackageIdentifier: ${id}
PackageVersion: '${version}'
PackageLocale: en-US
Publisher: '@KELVARO_MAKER@'
PublisherUrl: @KELVARO_SITE_BASE@
PackageName: '@KELVARO_TITLE@'
PackageUrl: @KELVARO_PRODUCT_PAGE@
License: Proprietary
Copyright: '@KELVARO_COPYRIGHT@'
ShortDescription: '@KELVARO_DESCRIPTION@'
ManifestType: defaultLocale
ManifestVersion: 1.6.0
")
message(STATUS "winget manifest: ${folder}/${id}.*.yaml")
