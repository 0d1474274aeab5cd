#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Addresses that arrive from outside (a server's update file, a link in an AI
// answer) and that the app would hand to the system browser. Each check takes
// the text as it came and gives the address to open, or nothing.
namespace WebAddress {

// An absolute https address with a host, for what an update file offers.
std::optional<QUrl> secureDownload(const QString &text);

// An absolute http or https address with a host, for a link in an AI answer.
std::optional<QUrl> browsable(const QString &text);

} // namespace WebAddress
