#pragma once
// The ad controllers' log lines that are built from the SDK's records.
#include <functional>
#include <string>

#include "ads/mediation_sdk.h"

namespace pemmora {

// "True" / "False", as the status lines write a flag.
const char* BoolText(bool value);

std::string EcpmLine(const std::string& methodName, const mediation::EcpmInfo& info);
std::string LoadInfoLine(const std::string& methodName, const mediation::AdLoadInfo& info);
// Writes every entry of the report through `log`, each method name prefixed by `prefix`.
void LogMediationReport(const mediation::MediationReport& report, const std::string& prefix,
                        const std::function<void(const std::string&)>& log);
// A download listener that only logs each state through `log`.
mediation::DownloadListener DownloadLogListener(std::function<void(const std::string&)> log);

}  // namespace pemmora
