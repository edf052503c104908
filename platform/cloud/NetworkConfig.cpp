/*
 * Turns the JSON network settings into a NetworkConfig and builds the cloud clients from it. Load
 * fetches the text and Parse goes through it section by section with the Read helpers, which share
 * one convention: an absent field leaves the target as it was and returns true, a wrong one fills
 * error and returns false. The first failure ends the parse with nullopt, so a caller never gets a
 * half-read configuration. CloudService then makes either two clients on one folder or a web
 * client for each endpoint that has an address.
 */
#include "platform/cloud/NetworkConfig.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/cloud/LocalFolderCloudClient.h"

namespace talvenor::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// An empty variable counts as unset. With HOME=/home/a and no XDG_CONFIG_HOME, the fallback
// ".config" gives /home/a/.config; without HOME the current directory is used.
fs::path XdgFolder(const char* var, const char* fallback) {
    if (const char* v = std::getenv(var); v && *v) return fs::path(v);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / fallback;
    return fs::path(".");
}

// The caller puts the default into out beforehand. The message is built from where and field, for
// example "cloud.backend must be a string", and leaves out the value, which may be a key or
// password.
bool ReadString(const json& obj, const char* field, std::string& out, const std::string& where,
                std::string& error) {
    if (!obj.contains(field)) return true;
    if (!obj[field].is_string()) {
        error = where + "." + field + " must be a string";
        return false;
    }
    out = obj[field].get<std::string>();
    return true;
}

// Fractions are allowed: 2.5 is stored as 2500 milliseconds. Zero is refused, while 600 is still
// accepted.
bool ReadSeconds(const json& obj, const char* field, long& out_ms, const std::string& where,
                 std::string& error) {
    if (!obj.contains(field)) return true;
    if (!obj[field].is_number() || obj[field].get<double>() <= 0 ||
        obj[field].get<double>() > 600) {
        error = where + "." + field + " must be a number of seconds from 0 to 600";
        return false;
    }
    out_ms = static_cast<long>(obj[field].get<double>() * 1000);
    return true;
}

bool ReadEndpoint(const json& cloud, const char* field, WebDavEndpoint& e, std::string& error) {
    if (!cloud.contains(field)) return true;
    const json& obj = cloud[field];
    const std::string where = std::string("cloud.") + field;
    if (!obj.is_object()) {
        error = where + " must be an object";
        return false;
    }
    // The && chain stops at the first bad field, so error names that one.
    return ReadString(obj, "url", e.url, where, error) &&
           ReadString(obj, "user", e.user, where, error) &&
           ReadString(obj, "key", e.key, where, error);
}

// A page is one address for both languages or {"ja": ..., "en": ...}; each must be an http or
// https address, or the launcher could be handed a program to start.
bool ReadPage(const json& obj, const char* field, engine::PageAddress& out,
              const std::string& where, std::string& error) {
    if (!obj.contains(field)) return true;
    const json& v = obj[field];
    const std::string name = where + "." + field;
    if (v.is_string()) {
        // One plain address serves both languages.
        out.ja = out.en = v.get<std::string>();
    } else if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            // Unknown keys are refused, so a slip such as "jp" is reported instead of leaving a
            // language without its page.
            if ((key != "ja" && key != "en") || !value.is_string()) {
                error = name + " must be an address or {\"ja\": address, \"en\": address}";
                return false;
            }
        }
        if (v.contains("ja")) out.ja = v["ja"].get<std::string>();
        if (v.contains("en")) out.en = v["en"].get<std::string>();
    } else {
        error = name + " must be an address or {\"ja\": address, \"en\": address}";
        return false;
    }
    // Runs after either form has been read, so both languages are checked in one place. An empty
    // address means no page and passes.
    for (const std::string* a : {&out.ja, &out.en})
        if (!a->empty() && !engine::IsOpenableWebAddress(*a)) {
            error = name + " must be an http:// or https:// address";
            return false;
        }
    return true;
}

bool ReadPages(const json& doc, NetworkConfig& c, std::string& error) {
    if (doc.contains("pages")) {
        const json& pages = doc["pages"];
        if (!pages.is_object()) {
            error = "pages must be an object";
            return false;
        }
        if (pages.contains("review")) {
            const json& review = pages["review"];
            if (!review.is_object()) {
                error = "pages.review must be {\"apple\": page, \"other\": page}";
                return false;
            }
            // The two store pages are kept apart from c.pages; PagesFor picks one of them once the
            // platform is known.
            if (!ReadPage(review, "apple", c.reviewApple, "pages.review", error) ||
                !ReadPage(review, "other", c.reviewOther, "pages.review", error))
                return false;
        }
        if (!ReadPage(pages, "officialSite", c.pages.officialSite, "pages", error) ||
            !ReadPage(pages, "privacyPolicy", c.pages.privacyPolicy, "pages", error) ||
            !ReadPage(pages, "social", c.pages.social, "pages", error))
            return false;
    }
    // This field stands at the top level of the document, not inside "pages", so it is read even
    // when that section is absent.
    if (!ReadString(doc, "supportMail", c.pages.supportMail, "settings", error)) {
        // Replaces ReadString's message, which would name a "settings" section that the document
        // does not have.
        error = "supportMail must be a mail address";
        return false;
    }
    if (!c.pages.supportMail.empty() && !engine::IsPlainMailAddress(c.pages.supportMail)) {
        error = "supportMail must be a plain mail address (name@host)";
        return false;
    }
    return true;
}

}  // namespace

// Works on a copy, so the configuration stays unchanged and can answer for several platforms. The
// review page is always overwritten with one of the two store pages; the comparisons bind tighter
// than ?:, so any of the three Apple names selects reviewApple.
engine::ServicePages NetworkConfig::PagesFor(std::string_view platform) const {
    engine::ServicePages p = pages;
    p.review = platform == "iOS" || platform == "Mac OS X" || platform == "macOS" ? reviewApple
                                                                                  : reviewOther;
    return p;
}

fs::path NetworkConfig::DefaultPath() {
    return XdgFolder("XDG_CONFIG_HOME", ".config") / "talvenor" / "network.json";
}

fs::path NetworkConfig::DefaultLocalFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share") / "talvenor" / "cloud";
}

std::optional<NetworkConfig> NetworkConfig::Load(const fs::path& path, std::string& error) {
    std::error_code ec;
    // Parse normally fills in the default folder; it does not run on this path, so that is done
    // here.
    if (!fs::exists(path, ec)) {
        NetworkConfig c;
        c.localFolder = DefaultLocalFolder();
        return c;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // A failed open leaves in failed, so this one test after the copy covers it too. An empty file
    // passes here and is then refused by Parse as not being a JSON object.
    if (!in) {
        error = "Cannot read the network configuration " + path.string();
        return std::nullopt;
    }
    auto c = Parse(ss.str(), error);
    // Parse knows only field names; the path is added here, so its messages also work for text
    // that did not come from a file.
    if (!c) error = path.string() + ": " + error;
    return c;
}

std::optional<NetworkConfig> NetworkConfig::Parse(std::string_view text, std::string& error) {
    // The false turns off exceptions: bad syntax gives a discarded value, which the next test
    // catches.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    NetworkConfig c;
    if (doc.contains("cloud")) {
        const json& cloud = doc["cloud"];
        if (!cloud.is_object()) {
            error = "cloud must be an object";
            return std::nullopt;
        }
        std::string backend = "local";
        std::string folder;
        if (!ReadString(cloud, "backend", backend, "cloud", error) ||
            !ReadString(cloud, "localFolder", folder, "cloud", error))
            return std::nullopt;
        // c.backend already starts as LocalFolder, so "local" needs no branch of its own.
        if (backend == "webdav") {
            c.backend = Backend::WebDav;
        } else if (backend != "local") {
            error = "cloud.backend must be \"local\" or \"webdav\"";
            return std::nullopt;
        }
        c.localFolder = folder;
        if (!ReadEndpoint(cloud, "main", c.main, error) ||
            !ReadEndpoint(cloud, "playerData", c.playerData, error))
            return std::nullopt;
        if (cloud.contains("admin")) {
            const json& admin = cloud["admin"];
            if (!admin.is_object()) {
                error = "cloud.admin must be an object";
                return std::nullopt;
            }
            if (!ReadString(admin, "user", c.main.adminUser, "cloud.admin", error) ||
                !ReadString(admin, "password", c.main.adminPassword, "cloud.admin", error))
                return std::nullopt;
            // The file holds one pair of maintenance credentials; both endpoints get it, because
            // each client is built from its own endpoint alone.
            c.playerData.adminUser = c.main.adminUser;
            c.playerData.adminPassword = c.main.adminPassword;
        }
        // Starting from the values in c.main keeps them when a field is absent. Both endpoints
        // then get the same limits: connectTimeoutSeconds 5 sets 5000 in each.
        long connect = c.main.connectTimeoutMs, total = c.main.totalTimeoutMs;
        if (!ReadSeconds(cloud, "connectTimeoutSeconds", connect, "cloud", error) ||
            !ReadSeconds(cloud, "totalTimeoutSeconds", total, "cloud", error))
            return std::nullopt;
        c.main.connectTimeoutMs = c.playerData.connectTimeoutMs = connect;
        c.main.totalTimeoutMs = c.playerData.totalTimeoutMs = total;
    }
    // Placed after the cloud section so that one line covers a missing section, a missing
    // localFolder and an empty one.
    if (c.localFolder.empty()) c.localFolder = DefaultLocalFolder();
    if (doc.contains("timeServers")) {
        const json& servers = doc["timeServers"];
        if (!servers.is_array()) {
            error = "timeServers must be a list of \"host[:port]\" strings";
            return std::nullopt;
        }
        for (const json& s : servers) {
            // One bad entry refuses the whole list; good ones are kept in file order.
            if (!s.is_string() || s.get<std::string>().empty()) {
                error = "timeServers must be a list of \"host[:port]\" strings";
                return std::nullopt;
            }
            c.settings.timeServers.push_back(s.get<std::string>());
        }
    }
    if (doc.contains("timeReceiveTimeoutMs")) {
        const json& t = doc["timeReceiveTimeoutMs"];
        // The type is tested first, so 500.0 is refused although its value is whole; 50 and 30000
        // themselves are accepted.
        if (!t.is_number_integer() || t.get<int>() < 50 || t.get<int>() > 30000) {
            error = "timeReceiveTimeoutMs must be an integer from 50 to 30000";
            return std::nullopt;
        }
        c.settings.timeReceiveTimeoutMs = t.get<int>();
    }
    if (!ReadPages(doc, c, error)) return std::nullopt;
    return c;
}

CloudService::CloudService(const NetworkConfig& c) {
    if (c.backend == NetworkConfig::Backend::LocalFolder) {
        // One folder for both endpoints: the ID list and the games never share a name.
        main_ = std::make_unique<LocalFolderCloudClient>(c.localFolder);
        playerData_ = std::make_unique<LocalFolderCloudClient>(c.localFolder);
        return;
    }
    // An endpoint without an address gets no client, so Main() or PlayerData() then returns null
    // and callers must test for it.
    if (!c.main.url.empty()) main_ = std::make_unique<WebDavCloudClient>(c.main);
    if (!c.playerData.url.empty()) playerData_ = std::make_unique<WebDavCloudClient>(c.playerData);
}

}  // namespace talvenor::platform
