# Who the program is, stated once: the code reads these from the configured
# header ProgramIdentity.h, the install rules, the packaging templates, the
# tests and the artwork generator from here.
set(KELVARO_TITLE "Zel Kelvaro")
set(KELVARO_EXECUTABLE ZelFreeKelvaro)
set(KELVARO_APP_ID com.orrinsoftwares.ZelKelvaro)
set(KELVARO_SITE_FOLDER zel-free-kelvaro)
# The maker: on Windows the registry key of the settings, the folder of the
# instance lock, the version information and the installer name it.
set(KELVARO_MAKER "Orrin Softwares")
