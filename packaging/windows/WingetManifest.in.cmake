# Run by CPack after it made the setup program (CPACK_POST_BUILD_SCRIPTS);
# configured by WingetManifest.cmake. A release's manifest lists the setup
# programs of both Windows builds: tools/release.sh runs this script with
#   cmake -D "installers=x64=<64-bit setup>;x86=<32-bit setup>" -D folder=<release folder> -P <this>
set(id "@KELVARO_WINGET_ID@")
set(version "@PROJECT_VERSION@")
if(NOT DEFINED installers)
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
  set(installers "@KELVARO_WINGET_ARCH@=${setup}")
  set(made_from "${setup_name}")
else()
  set(made_from "the setup programs")
endif()

# One entry per setup program: its processor, where the maker offers it for
# download (the product's own folder on the site), its SHA-256, and the scope
# it installs for (the machine: Program Files and HKLM).
set(entries "")
foreach(installer IN LISTS installers)
  if(NOT installer MATCHES "^(x64|x86|arm64)=(.+)$")
    message(FATAL_ERROR "winget manifest: '${installer}' is not <architecture>=<setup program>")
  endif()
  set(arch "${CMAKE_MATCH_1}")
  set(setup "${CMAKE_MATCH_2}")
  if(NOT EXISTS "${setup}")
    message(FATAL_ERROR "winget manifest: no setup program ${setup}")
  endif()
  get_filename_component(name "${setup}" NAME)
  file(SHA256 "${setup}" sha256)
  string(TOUPPER "${sha256}" sha256)
  string(APPEND entries "- Architecture: ${arch}
  InstallerUrl: @KELVARO_PRODUCT_PAGE@${name}
  InstallerSha256: ${sha256}
  Scope: machine
")
endforeach()

set(header "# Written by the build from the same facts as ${made_from}.")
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
${entries}ManifestType: installer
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
