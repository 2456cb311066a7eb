// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the system information and the driver lists show whatever the
// machine: the titles of their sections, the names of their rows and the
// values that are fixed texts. WindowsOSInfo and LinuxOSInfo both take them
// from here, so that support reads the same report from either system.
// They are not translated. Plain C++, like inventorynames.h.

namespace inventory {

// The seven sections of the system information, in their order.
namespace titles {
inline constexpr char operatingSystem[] = "Operating System";
inline constexpr char languageSettings[] = "Language Settings";
inline constexpr char dllAndExeVersions[] = "DLL and EXE versions";
inline constexpr char niActiveXVersions[] = "NI ActiveX versions";
inline constexpr char visa[] = "VISA";
inline constexpr char remoteControl[] = "Remote Control";
inline constexpr char ovUsbDrivers[] = "Ov USB Drivers";
} // namespace titles

// Their rows, section by section.
namespace rows {
inline constexpr char osName[] = ""; // the product name stands alone
inline constexpr char installed[] = "Installed";
inline constexpr char adminRights[] = "Admin rights";

inline constexpr char country[] = "Country";
inline constexpr char language[] = "Language";
inline constexpr char localeId[] = "Local ID";

inline constexpr char vbRuntime[] = "VB runtime";
inline constexpr char cviRuntime[] = "CVI runtime";
inline constexpr char msiRuntime[] = "MSI runtime";
inline constexpr char internetExplorer[] = "Internet Explorer";
inline constexpr char supportTool[] = "Support Tool";
inline constexpr char qt[] = "Qt";

inline constexpr char niAnalysis[] = "NI Analysis";
inline constexpr char niUi[] = "NI UI";
inline constexpr char ni3dGraph[] = "NI 3d graph";

inline constexpr char visaName[] = "Name";
inline constexpr char visaVersion[] = "Version";
inline constexpr char visaCompany[] = "Company";

inline constexpr char ieeeDriver[] = "IEEE driver";
inline constexpr char pelmor[] = "Pelmor";

inline constexpr char dovraControl[] = "Dovra Control";
inline constexpr char tolvexControl2[] = "Tolvex Control2";
} // namespace rows

// Values that are the same on every machine.
inline constexpr char supportToolVersion[] = "3.0.0.0";
inline constexpr char administrator[] = "Yes"; // of "Admin rights"
inline constexpr char noAdministrator[] = "No";

// The three driver lists, in their order: the title, and the one line that
// a list holds when it finds no driver.
struct DriverList
{
    const char *title;
    const char *noneFound;
};
inline constexpr DriverList driverLists[] = {
    {"Installed O&V VXI PnP drivers", "No VXI driver found"},
    {"Installed O&V IVI drivers", "No IVI driver found"},
    {"Installed O&V USB drivers", "No USB driver found"},
};

} // namespace inventory
