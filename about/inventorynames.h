// SPDX-License-Identifier: Apache-2.0
#pragma once

// Where the system and driver inventory looks: the registry keys and values
// it reads, the libraries whose versions it shows and the driver files it
// searches for. WindowsOSInfo reads them from here, and so does the printer
// of the Wine cross-check (tests/about/wineprobe), so that the check always
// asks what the inventory asks. Plain C++ that includes nothing, since the
// printer is cross-compiled with the bare MinGW toolchain.

namespace inventory {

// Under HKEY_LOCAL_MACHINE.
inline constexpr char windowsNtKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
inline constexpr char productNameValue[] = "ProductName";
inline constexpr char installDateValue[] = "InstallDate"; // seconds since 1970, unsigned

// Under HKEY_CURRENT_USER.
inline constexpr char internationalKey[] = "Control Panel\\International";
inline constexpr char countryValue[] = "sCountry";
inline constexpr char languageValue[] = "sLanguage";
inline constexpr char localeValue[] = "Locale";

// Under HKEY_LOCAL_MACHINE; its default value is the full path of the program.
inline constexpr char ieAppPathKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";

// Under HKEY_LOCAL_MACHINE: the VXIplug&play framework folder, under the
// first of these names that is there. The driver libraries lie in its
// folder "bin", appended without a separator.
inline constexpr char vxiPnpKey[] = "SOFTWARE\\VXIPNP_Alliance\\VXIPNP\\CurrentVersion";
inline constexpr const char *vxiPnpFrameworkValues[] = {"FRAMEWORK_PATH", "FrameworkPath"};
inline constexpr char vxiPnpBinFolder[] = "bin";

// Under HKEY_LOCAL_MACHINE: the program folder, below which the IVI driver
// libraries lie.
inline constexpr char windowsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr char programFilesValue[] = "ProgramFilesDir";
inline constexpr char iviBinFolder[] = "\\IVI\\Bin";

// The maker's driver libraries in the VXIplug&play and IVI folders.
inline constexpr char driverLibraryPattern[] = "\\Ov*.dll";

// The maker's USB drivers: each information file in the Windows folder's
// INF folder names a driver file in its drivers folder, the information
// file's name up to its last dot followed by ".SYS".
inline constexpr char infFolder[] = "\\INF";
inline constexpr char usbInfPattern[] = "\\Ov*.inf";
inline constexpr char usbDriverFolder[] = "\\SYSTEM32\\Drivers\\";
inline constexpr char usbDriverExtension[] = ".SYS";

// Libraries and controls in the system folder, each name with its leading
// backslash.
inline constexpr char vbRuntimeLibrary[] = "\\msvbvm60.dll";
inline constexpr char cviRuntimeLibrary[] = "\\cvirte.dll";
inline constexpr char msiLibrary[] = "\\msi.dll";
inline constexpr char niAnalysisControl[] = "\\cwanalysis.ocx";
inline constexpr char niUiControl[] = "\\cwui.ocx";
inline constexpr char ni3dGraphControl[] = "\\cw3dgrph.ocx";
inline constexpr char visaLibrary[] = "\\visa32.dll";
inline constexpr char gpibLibrary[] = "\\GPIB-32.dll"; // else the SICL library
inline constexpr char siclLibrary[] = "\\sicl32.dll";
inline constexpr char pelmorLibrary[] = "\\OvViPelmor.dll";
inline constexpr char dovraControlLibrary[] = "\\Dovracontrol.dll";
inline constexpr char tolvexControl2Library[] = "\\Tolvexcontrol2.dll"; // else the older one
inline constexpr char tolvexControlLibrary[] = "\\Tolvexcontrol.dll";

// All of the above, in the order of the rows that show them.
inline constexpr const char *systemLibraries[] = {
    vbRuntimeLibrary,  cviRuntimeLibrary, msiLibrary,          niAnalysisControl,
    niUiControl,       ni3dGraphControl,  visaLibrary,         gpibLibrary,
    siclLibrary,       pelmorLibrary,     dovraControlLibrary, tolvexControl2Library,
    tolvexControlLibrary,
};

} // namespace inventory
