/*
 * Carries cloud requests to a WebDAV folder over HTTP and turns the answers into CloudResults.
 * Start puts a request and its shared operation on queue_, Work takes them off in order on
 * worker_, Run performs one with a curl handle of its own, and Finish hands over the result.
 * mutex_ guards queue_ and stopping_, while abort_ is atomic because the progress callback polls
 * it in mid-transfer. During a request the curl callbacks collect body, tag and lock token in one
 * Transfer; PROPFIND bodies then go through ParseMultistatus and the small XML helpers.
 */
#include "platform/cloud/WebDavCloudClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <ctime>
#include <optional>

namespace talvenor::platform {

using engine::CloudError;
using engine::CloudRequest;
using engine::CloudResult;

namespace {

void GlobalInit() {
    // The initialisation of a static local runs once even when several threads construct clients
    // together, so curl's global setup is not repeated. The constructor calls this before its
    // worker can create a handle.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// Sets the error and the message and nothing else, so a failed result carries no tag, body or
// entries; the HTTP status appears in the message text alone.
CloudResult Fail(CloudError e, std::string message) {
    CloudResult r;
    r.error = e;
    r.message = std::move(message);
    return r;
}

// The state of one request, living on Run's stack and reached by the curl callbacks through their
// user pointer. It must outlive curl_easy_perform.
struct Transfer {
    // A view into the request's body, not a copy, so the request has to stay alive during the
    // transfer.
    std::string_view upload;
    size_t uploaded = 0;
    std::string body;
    std::string etag;
    std::string lockToken;
    // Points at the client's abort_; null would mean the transfer cannot be stopped early.
    const std::atomic<bool>* stop = nullptr;
};

size_t OnWrite(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // The body arrives in pieces of any size, so each is appended. Returning fewer bytes than were
    // offered makes curl stop with CURLE_WRITE_ERROR, which Run reports as Damaged.
    t->body.append(data, size * n);
    // A server that sends more than any transfer file can be is not one of ours.
    if (t->body.size() > (96u << 20)) return 0;
    return size * n;
}

size_t OnRead(char* buffer, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t left = t->upload.size() - t->uploaded;
    // Never hands out more than curl's buffer holds or the upload has left. Once everything is
    // sent this is 0, which curl takes as the end of the body.
    const size_t take = std::min(left, size * n);
    std::copy_n(t->upload.data() + t->uploaded, take, buffer);
    t->uploaded += take;
    return take;
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // curl passes one header line at a time, without a terminating null, so the length has to come
    // from size * n.
    std::string_view line(data, size * n);
    if (line.size() > 5) {
        // Header names are case-insensitive, hence the lowered copy of just the name; the value
        // keeps its case because tags are compared exactly.
        std::string lower(line.substr(0, 5));
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (lower == "etag:") {
            std::string_view v = line.substr(5);
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
            // The line still ends in CR LF. The tag's quotes stay, since If-Match needs them when
            // the tag is sent back.
            while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' '))
                v.remove_suffix(1);
            t->etag = std::string(v);
        }
        if (line.size() > 11) {
            std::string lower(line.substr(0, 11));
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            if (lower == "lock-token:") {
                // Keeps what stands between the angle brackets: in "Lock-Token: <urn:x>" they are
                // at 12 and 18, giving the five characters "urn:x". Put and Unlock add the
                // brackets again when they send the token.
                const size_t open = line.find('<'), close = line.find('>');
                if (open != std::string_view::npos && close != std::string_view::npos &&
                    close > open)
                    t->lockToken = std::string(line.substr(open + 1, close - open - 1));
            }
        }
    }
    return size * n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return makes curl abandon the transfer, which is how the destructor cuts a
    // running request short.
    return t->stop && t->stop->load() ? 1 : 0;
}

std::string PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must be present and valid before stoi sees them, or it could throw. A lone
        // "%" or "%2G" is therefore copied as it stands.
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(
                static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
            // Together with the loop's own step this passes the whole escape: in "a%20b" the "%"
            // is at 1 and the next byte read is "b" at 4.
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// The text of the first element with local name `name` inside `xml`, namespace prefix or not.
std::optional<std::string> ElementText(std::string_view xml, std::string_view name) {
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string_view::npos) {
        // A tag that is never closed means the text was cut off, so the search gives up.
        const size_t end = xml.find('>', pos);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view tag = xml.substr(pos + 1, end - pos - 1);
        if (!tag.empty() && tag[0] != '/' && tag[0] != '?' && tag[0] != '!') {
            // Cuts off attributes and the slash of an empty element: "D:collection/" leaves
            // "D:collection", whose local name is "collection".
            const size_t sp = tag.find_first_of(" \t\r\n/");
            std::string_view qname = tag.substr(0, sp);
            const size_t colon = qname.find(':');
            std::string_view local =
                colon == std::string_view::npos ? qname : qname.substr(colon + 1);
            if (local == name) {
                // An empty element yields an empty string rather than nullopt. HasElement relies
                // on that difference to see markers such as <D:collection/>.
                if (!tag.empty() && tag.back() == '/') return std::string();
                // The text runs to the next closing tag of whatever name, so this suits leaf
                // elements. For an element with children the result is raw markup, good enough to
                // show that it is there.
                const size_t close = xml.find("</", end);
                if (close == std::string_view::npos) return std::nullopt;
                return std::string(xml.substr(end + 1, close - end - 1));
            }
        }
        pos = end + 1;
    }
    return std::nullopt;
}

bool HasElement(std::string_view xml, std::string_view name) {
    return ElementText(xml, name).has_value();
}

// The blocks of every element with local name `name`.
std::vector<std::string_view> Blocks(std::string_view xml, std::string_view name) {
    // The views point into xml and are valid only as long as its buffer is.
    std::vector<std::string_view> out;
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string_view::npos) {
        const size_t end = xml.find('>', pos);
        if (end == std::string_view::npos) break;
        std::string_view tag = xml.substr(pos + 1, end - pos - 1);
        const bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.remove_prefix(1);
        const size_t sp = tag.find_first_of(" \t\r\n/");
        std::string_view qname = tag.substr(0, sp);
        const size_t colon = qname.find(':');
        std::string_view local = colon == std::string_view::npos ? qname : qname.substr(colon + 1);
        if (!closing && local == name) {
            // The closing tag is built with the prefix the opening one used: "<D:response>" is
            // matched by "</D:response>". Servers choose their own prefixes, so none can be fixed
            // here.
            const std::string close = "</" + std::string(qname) + ">";
            const size_t stop = xml.find(close, end);
            if (stop == std::string_view::npos) break;
            out.push_back(xml.substr(end + 1, stop - end - 1));
            // The search resumes behind the block, so what lies inside it is not scanned for
            // further blocks.
            pos = stop + close.size();
            continue;
        }
        pos = end + 1;
    }
    return out;
}

engine::LocalDateTime UtcFromHttpDate(const std::string& text, bool& ok) {
    const time_t t = curl_getdate(text.c_str(), nullptr);
    // curl_getdate answers -1 for text it cannot read. The caller must look at ok before using the
    // returned date.
    ok = t >= 0;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string XmlUnescape(std::string s) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [from, to] : kEntities) {
        size_t p = 0;
        while ((p = s.find(from, p)) != std::string::npos) {
            s.replace(p, std::strlen(from), to);
            // Stepping past the replacement keeps this pass from matching the character it has
            // just written.
            p += std::strlen(to);
        }
    }
    return s;
}

}  // namespace

WebDavCloudClient::WebDavCloudClient(WebDavEndpoint endpoint) : endpoint_(std::move(endpoint)) {
    GlobalInit();
    // File names are appended directly to the URL, so it must end in a slash: ".../player" plus
    // "a.sav" would otherwise give ".../playera.sav". An empty URL stays empty so that Run can
    // recognise it.
    if (!endpoint_.url.empty() && endpoint_.url.back() != '/') endpoint_.url.push_back('/');
    // Started last, when endpoint_ is in its final form; the worker reads it without a lock.
    worker_ = std::thread([this] { Work(); });
}

WebDavCloudClient::~WebDavCloudClient() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    abort_ = true;
    wake_.notify_all();
    // After the join no other thread of this class touches queue_, so the leftovers below are
    // answered without the lock.
    worker_.join();
    // Requests never started still get an answer, so nobody awaits them forever.
    for (auto& [request, op] : queue_) op->Finish(Fail(CloudError::Connection, "Client closed"));
}

std::shared_ptr<engine::CloudOperation> WebDavCloudClient::Start(CloudRequest request) {
    auto op = std::make_shared<engine::CloudOperation>();
    {
        std::lock_guard lock(mutex_);
        // A request that arrives once closing has begun is answered here, because the worker will
        // not take it any more.
        if (stopping_) {
            op->Finish(Fail(CloudError::Connection, "Client closed"));
            return op;
        }
        queue_.emplace_back(std::move(request), op);
    }
    wake_.notify_one();
    return op;
}

void WebDavCloudClient::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping wins over waiting work: the worker leaves jobs in the queue, and the
            // destructor answers them.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so Start can go on queueing while a transfer takes its time.
        job.second->Finish(Run(job.first));
    }
}

std::string WebDavCloudClient::PercentEncode(std::string_view name) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps bytes above 127 in range for isalnum and for the table index: 0xC3 gives
    // 12 and 3, so "%C3". A slash is encoded too, so a name remains one path segment.
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// Returns false when the answer is not a multistatus, a response has no href or a date cannot be
// read. Entries appended before that point stay in out, so the caller should drop them; Run does
// so by returning a Fail result.
bool WebDavCloudClient::ParseMultistatus(std::string_view xml,
                                         std::vector<engine::CloudFileEntry>& out,
                                         bool keep_first) {
    if (!HasElement(xml, "multistatus")) return false;
    bool first = true;
    for (std::string_view response : Blocks(xml, "response")) {
        auto href = ElementText(response, "href");
        if (!href) return false;
        const bool folder = HasElement(response, "collection");
        // A listing's first response is usually the folder itself, recognised by its trailing
        // slash even if the server gives no collection type. Stat sets keep_first, so this test
        // does not apply to it.
        const bool skip = folder || (first && !keep_first && href->back() == '/');
        first = false;
        if (skip) continue;
        // XML escapes wrap the URL escapes, so they come off first. An href of "/dav/a%20b.sav"
        // then becomes "/dav/a b.sav", and the name is "a b.sav".
        std::string path = PercentDecode(XmlUnescape(*href));
        const size_t slash = path.find_last_of('/');
        engine::CloudFileEntry e;
        e.name = slash == std::string::npos ? path : path.substr(slash + 1);
        // A missing date or tag is accepted and leaves the entry's default; a date that is present
        // but unreadable rejects the answer.
        if (auto modified = ElementText(response, "getlastmodified")) {
            bool ok = false;
            e.modifiedUtc = UtcFromHttpDate(XmlUnescape(*modified), ok);
            if (!ok) return false;
        }
        if (auto etag = ElementText(response, "getetag")) e.etag = XmlUnescape(*etag);
        out.push_back(std::move(e));
    }
    return true;
}

// Refuses bad requests before a handle exists, so those returns have nothing to release. From
// curl_easy_init on, no return may come before the list and the handle are freed.
CloudResult WebDavCloudClient::Run(const CloudRequest& req) {
    if (endpoint_.url.empty()) return Fail(CloudError::Invalid, "No endpoint configured");
    const bool listing = req.method == CloudRequest::Method::List;
    if (!listing && !engine::IsSafeCloudFileName(req.name))
        return Fail(CloudError::Invalid, "Refused an unsafe file name");
    if (req.method == CloudRequest::Method::Move && !engine::IsSafeCloudFileName(req.destination))
        return Fail(CloudError::Invalid, "Refused an unsafe file name");
    if (req.asAdministrator && endpoint_.adminUser.empty())
        return Fail(CloudError::Unauthorized, "No administrator credentials configured");

    CURL* curl = curl_easy_init();
    if (!curl) return Fail(CloudError::Connection, "No HTTP client");
    const std::string url = endpoint_.url + (listing ? std::string() : PercentEncode(req.name));
    Transfer t;
    t.upload = req.body;
    t.stop = &abort_;
    curl_slist* headers = nullptr;
    // curl keeps just the pointer given as CURLOPT_POSTFIELDS, so this text and lockinfo must live
    // until the transfer is over.
    const std::string propfind =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:propfind xmlns:D=\"DAV:\"><D:prop>"
        "<D:getlastmodified/><D:getetag/><D:resourcetype/></D:prop></D:propfind>";

    const std::string lockinfo =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:lockinfo xmlns:D=\"DAV:\"><D:lockscope>"
        "<D:exclusive/></D:lockscope><D:locktype><D:write/></D:locktype><D:owner>talvenor"
        "</D:owner></D:lockinfo>";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The transfer runs on a worker thread, where curl must not use signals for its time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, endpoint_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, endpoint_.totalTimeoutMs);
    // Keeps a configured URL from reaching curl's other protocols, such as file.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    const std::string& user = req.asAdministrator ? endpoint_.adminUser : endpoint_.user;
    const std::string& pass = req.asAdministrator ? endpoint_.adminPassword : endpoint_.key;
    if (!user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    // curl calls the progress function only when progress is switched on; without this line abort_
    // would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    std::string destination;
    switch (req.method) {
        case CloudRequest::Method::Get:
            break;
        case CloudRequest::Method::Put:
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnRead);
            curl_easy_setopt(curl, CURLOPT_READDATA, &t);
            // The known size lets curl send a Content-Length, including 0 for an empty body.
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE,
                             static_cast<curl_off_t>(req.body.size()));
            headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
            // No "100-continue" round trip for files this small.
            headers = curl_slist_append(headers, "Expect:");
            // The conditions guard against overwriting: If-Match demands the version the caller
            // last saw, "If-None-Match: *" demands that no file exists yet. A server that finds
            // them unmet answers 412, which becomes PreconditionFailed.
            if (!req.ifMatch.empty())
                headers = curl_slist_append(headers, ("If-Match: " + req.ifMatch).c_str());
            if (req.ifNoneMatch) headers = curl_slist_append(headers, "If-None-Match: *");
            // Shows the server that the writer holds the lock; curl_slist_append copies the text,
            // so the temporary string may go.
            if (!req.lockToken.empty())
                headers = curl_slist_append(headers, ("If: (<" + req.lockToken + ">)").c_str());
            break;
        case CloudRequest::Method::Lock:
            // CURLOPT_POSTFIELDS alone would send a POST; the custom verb replaces that word and
            // keeps the body. PROPFIND works the same way.
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "LOCK");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, lockinfo.c_str());
            headers = curl_slist_append(headers, "Depth: 0");
            headers = curl_slist_append(headers, "Content-Type: application/xml");
            headers = curl_slist_append(
                headers, ("Timeout: Second-" + std::to_string(req.lockSeconds)).c_str());
            break;
        case CloudRequest::Method::Unlock:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "UNLOCK");
            headers = curl_slist_append(headers, ("Lock-Token: <" + req.lockToken + ">").c_str());
            break;
        case CloudRequest::Method::List:
        case CloudRequest::Method::Stat:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PROPFIND");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, propfind.c_str());
            // Depth 1 asks for the folder and its direct members, depth 0 for the named file
            // alone.
            headers = curl_slist_append(headers, listing ? "Depth: 1" : "Depth: 0");
            headers = curl_slist_append(headers, "Content-Type: application/xml");
            break;
        case CloudRequest::Method::Delete:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        case CloudRequest::Method::Move:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MOVE");
            destination = "Destination: " + endpoint_.url + PercentEncode(req.destination);
            headers = curl_slist_append(headers, destination.c_str());
            headers = curl_slist_append(headers, req.overwrite ? "Overwrite: T" : "Overwrite: F");
            break;
    }
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Read before the cleanup, which destroys the handle. The header list is also needed until the
    // transfer has ended.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Names in messages, never the URL: it may carry the endpoint's key in a query.
    const std::string what = listing ? std::string("the file list") : req.name;
    if (code != CURLE_OK) {
        // Connection covers whatever is not singled out below, including a transfer stopped
        // through abort_.
        CloudError e = CloudError::Connection;
        if (code == CURLE_OPERATION_TIMEDOUT) e = CloudError::Timeout;
        if (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR) e = CloudError::Damaged;
        if (code == CURLE_WRITE_ERROR) e = CloudError::Damaged;
        return Fail(e, "Transfer of " + what + " failed: " + curl_easy_strerror(code));
    }
    CloudResult r;
    r.httpStatus = static_cast<int>(status);
    r.etag = t.etag;
    r.lockToken = t.lockToken;
    // curl reports success for any complete HTTP answer, so a 404 or 412 has to be sorted out
    // here. Redirects are not followed and count as Server errors.
    auto status_error = [&](long s) -> std::optional<CloudError> {
        if (s == 404 || s == 410) return CloudError::NotFound;
        if (s == 401 || s == 403) return CloudError::Unauthorized;
        if (s == 412) return CloudError::PreconditionFailed;
        if (s == 423) return CloudError::Locked;
        if (s < 200 || s >= 300) return CloudError::Server;
        return std::nullopt;
    };
    if (auto e = status_error(status))
        return Fail(*e, "Server answered " + std::to_string(status) + " for " + what);
    if (req.method == CloudRequest::Method::List || req.method == CloudRequest::Method::Stat) {
        // A PROPFIND must answer 207; a plain 200, such as a login page, is refused even though it
        // is in the success range.
        if (status != 207 || !ParseMultistatus(t.body, r.entries, !listing))
            return Fail(CloudError::Damaged, "Server sent an unreadable listing for " + what);
        if (!listing) {
            // ParseMultistatus leaves out folders, so a Stat on a folder also ends here as
            // NotFound.
            if (r.entries.empty()) return Fail(CloudError::NotFound, "No such file: " + what);
            // The tag comes from the file's own properties, not from the headers of the PROPFIND
            // answer, and the name is the one asked for, however the server spelled it.
            r.etag = r.entries.front().etag;
            r.entries.front().name = req.name;
        }
    }
    if (req.method == CloudRequest::Method::Get) r.body = std::move(t.body);
    // Without its token a lock could be neither used by Put nor released by Unlock.
    if (req.method == CloudRequest::Method::Lock && r.lockToken.empty())
        return Fail(CloudError::Damaged, "Server granted a lock without a token for " + what);
    // A weak tag ("W/", a file changed within the last second) names the same bytes for our
    // purpose; If-Match compares strong tags, so the weakness marker is not sent back.
    if (r.etag.starts_with("W/")) r.etag = r.etag.substr(2);
    return r;
}

}  // namespace talvenor::platform
