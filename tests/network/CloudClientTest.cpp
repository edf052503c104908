/*
 * Checks the cloud file clients and the reader of the network config without any server. The local
 * folder client is driven through its asynchronous operations, each waited for in turn, on a
 * scratch folder of the test's own. Of the WebDAV client only the pure text steps run: encoding a
 * name for a URL and reading a folder listing. The config tests parse JSON strings, first a good
 * one whose values are compared, then bad ones whose error must name the field at fault. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include "platform/cloud/LocalFolderCloudClient.h"
#include "platform/cloud/NetworkConfig.h"
#include "platform/cloud/WebDavCloudClient.h"
#include "tests/harness/ScratchDir.h"

namespace {

using talvenor::engine::CloudError;
using talvenor::engine::CloudResult;
using talvenor::engine::ICloudFileClient;
using talvenor::platform::LocalFolderCloudClient;
using talvenor::platform::NetworkConfig;
using talvenor::platform::WebDavCloudClient;

// Turns an asynchronous operation into a plain call by yielding until it is done. The pointer is
// held by value, so the operation stays alive until its result has been copied out.
CloudResult Wait(std::shared_ptr<talvenor::engine::CloudOperation> op) {
    while (!op->done()) std::this_thread::yield();
    return op->result();
}

TEST(LocalFolderCloudTest, ConditionalWritesLoseAgainstAnotherWriter) {
    talvenor::testing::ScratchDir dir;
    // Two clients on one folder act as two writers that know nothing of each other.
    LocalFolderCloudClient a(dir.path()), b(dir.path());
    EXPECT_EQ(Wait(a.DownloadFile("list")).error, CloudError::NotFound);
    // With the last argument true the upload may only create the file. That is why the same call
    // from b fails once a has made it.
    const CloudResult created = Wait(a.UploadFile("list", "one", "", true));
    ASSERT_TRUE(created.ok()) << created.message;
    EXPECT_EQ(Wait(b.UploadFile("list", "other", "", true)).error, CloudError::PreconditionFailed);

    const CloudResult readA = Wait(a.DownloadFile("list"));
    const CloudResult readB = Wait(b.DownloadFile("list"));
    // Both writers must start from the same version, or the conflict below would prove nothing.
    // The upload by a then changes the etag, which leaves b holding an outdated one.
    ASSERT_EQ(readA.etag, readB.etag);
    ASSERT_TRUE(Wait(a.UploadFile("list", "one two", readA.etag)).ok());
    EXPECT_EQ(Wait(b.UploadFile("list", "one three", readB.etag)).error,
              CloudError::PreconditionFailed);
    // The refused write must also leave the content of the winner untouched.
    EXPECT_EQ(Wait(b.DownloadFile("list")).body, "one two");
}

TEST(LocalFolderCloudTest, ListsRenamesAndDeletesInsideItsFolderOnly) {
    talvenor::testing::ScratchDir dir;
    // The client's folder lies one level below the scratch folder, so a name such as ../escape
    // would land in the scratch folder, where the last check looks.
    LocalFolderCloudClient c(dir.path() / "cloud");
    ASSERT_TRUE(Wait(c.UploadFile("b.es3", "2")).ok());
    ASSERT_TRUE(Wait(c.UploadFile("a.es3", "1")).ok());
    ASSERT_TRUE(Wait(c.UploadFile("<Time: 2026.12.25@4:3:9>", "t")).ok());
    const CloudResult list = Wait(c.DownloadFilenames());
    ASSERT_EQ(list.entries.size(), 3u);
    // The files were uploaded as b, a, stamp but are listed by name, and '<' sorts before the
    // letters.
    EXPECT_EQ(list.entries[0].name, "<Time: 2026.12.25@4:3:9>");
    EXPECT_EQ(list.entries[1].name, "a.es3");
    EXPECT_GT(list.entries[1].modifiedUtc.year, 2020);
    // Renaming never overwrites: b.es3 exists, so the call is refused and a.es3 stays, which lets
    // the next rename succeed.
    EXPECT_EQ(Wait(c.RenameFile("a.es3", "b.es3")).error, CloudError::PreconditionFailed);
    EXPECT_TRUE(Wait(c.RenameFile("a.es3", "c.es3")).ok());
    EXPECT_TRUE(Wait(c.DeleteFile("c.es3")).ok());
    EXPECT_EQ(Wait(c.DeleteFile("c.es3")).error, CloudError::NotFound);

    // The names cover a parent folder, a separator, a percent escape, an empty name and a control
    // character. Reading must refuse them just as writing does.
    for (const char* bad : {"../escape", "a/b", "..", "x%2f", "", "new\nline"}) {
        EXPECT_EQ(Wait(c.UploadFile(bad, "x")).error, CloudError::Invalid) << bad;
        EXPECT_EQ(Wait(c.DownloadFile(bad)).error, CloudError::Invalid) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape"));
}

TEST(WebDavCloudTest, NamesArePercentEncodedWholly) {
    // A bare # would start the fragment of a URL and cut the name off there. Letters, digits, dots
    // and underscores stay as they are.
    EXPECT_EQ(WebDavCloudClient::PercentEncode("TQ_PlayerGameDataES3_ab#Z91234.es3"),
              "TQ_PlayerGameDataES3_ab%23Z91234.es3");
    EXPECT_EQ(WebDavCloudClient::PercentEncode("<Time: 2026.1.2@3:4:5>"),
              "%3CTime%3A%202026.1.2%403%3A4%3A5%3E");
}

TEST(WebDavCloudTest, AMultistatusAnswerListsFilesWithTheirTimes) {
    // The answer binds the prefixes D, ns0 and lp1 to the same DAV: namespace and mixes two of
    // them within one entry. Its first response is the folder itself, marked as a collection, and
    // must not be listed as a file.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\" "
        "xmlns:ns0=\"DAV:\">\n<D:response xmlns:lp1=\"DAV:\">\n<D:href>/player/</D:href>\n"
        "<D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype></D:prop>"
        "</D:propstat></D:response>\n<D:response xmlns:lp1=\"DAV:\"><D:href>/player/"
        "TQ_PlayerGameDataES3_ab%23Z91234.es3</D:href><D:propstat><D:prop><lp1:getlastmodified>"
        "Fri, 25 Dec 2026 04:05:06 GMT</lp1:getlastmodified><lp1:getetag>\"5-abc\"</lp1:getetag>"
        "<lp1:resourcetype/></D:prop></D:propstat></D:response></D:multistatus>";
    std::vector<talvenor::engine::CloudFileEntry> entries;
    ASSERT_TRUE(WebDavCloudClient::ParseMultistatus(xml, entries, false));
    ASSERT_EQ(entries.size(), 1u);
    // The name is the last part of the href with its escapes decoded, so %23 becomes # again. The
    // etag below keeps its quotes.
    EXPECT_EQ(entries[0].name, "TQ_PlayerGameDataES3_ab#Z91234.es3");
    EXPECT_EQ(entries[0].modifiedUtc, (talvenor::engine::LocalDateTime{2026, 12, 25, 4, 5, 6}));
    EXPECT_EQ(entries[0].etag, "\"5-abc\"");
    entries.clear();
    // An error page must be reported as a failure, so that it can't pass for an empty folder.
    EXPECT_FALSE(WebDavCloudClient::ParseMultistatus("<html>500</html>", entries, false));
}

TEST(NetworkConfigTest, ReadsEveryFieldAndNamesTheFieldThatIsWrong) {
    std::string error;
    auto c = NetworkConfig::Parse(R"({"cloud":{"backend":"webdav",
        "main":{"url":"http://127.0.0.1:1/main/","user":"game","key":"0123456789ab"},
        "playerData":{"url":"http://127.0.0.1:1/player/","user":"game","key":"k"},
        "admin":{"user":"admin","password":"secret-pass"},
        "connectTimeoutSeconds":2,"totalTimeoutSeconds":9},
        "timeServers":["127.0.0.1:11123","pool.example"],"timeReceiveTimeoutMs":400})",
                                  error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->backend, NetworkConfig::Backend::WebDav);
    // The admin login stands once in the config, beside the folders, and is copied into the
    // settings of the player folder.
    EXPECT_EQ(c->playerData.adminPassword, "secret-pass");
    // The config counts in seconds and the client in milliseconds, so 9 becomes 9000.
    EXPECT_EQ(c->main.totalTimeoutMs, 9000);
    EXPECT_EQ(c->settings.timeServers.size(), 2u);
    EXPECT_EQ(c->settings.timeReceiveTimeoutMs, 400);

    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"cloud":{"backend":"ftp"}})", "cloud.backend"},
        {R"({"cloud":{"admin":{"password":12345678901}}})", "cloud.admin.password"},
        {R"({"timeServers":"pool"})", "timeServers"},
        {R"({"cloud":{"totalTimeoutSeconds":-1}})", "cloud.totalTimeoutSeconds"},
        {"not json", "not a JSON object"},
    };
    for (const Case& k : cases) {
        // Cleared for each case, so that text left by the previous one can't satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(NetworkConfig::Parse(k.json, error)) << k.json;
        EXPECT_NE(error.find(k.field), std::string::npos) << error;
        // The error names the password field but must not repeat its value, since errors tend to
        // end up in logs.
        EXPECT_EQ(error.find("12345678901"), std::string::npos) << error;
    }
}

TEST(NetworkConfigTest, ReadsTheWebPagesAndPicksTheReviewPageOfTheSystem) {
    std::string error;
    // A page may be one string for both languages or an object with one address per language. Here
    // the apple page is a string and the other one an object.
    auto c = NetworkConfig::Parse(R"({"pages":{
        "review":{"apple":"https://apps.example/t","other":{"ja":"https://s.example/ja","en":"https://s.example/en"}},
        "officialSite":"https://t.example/","privacyPolicy":{"en":"https://t.example/privacy"}},
        "supportMail":"support@t.example"})",
                                  error);
    ASSERT_TRUE(c) << error;
    // iOS and Mac OS X take the apple page; Android and Linux take the other one.
    EXPECT_EQ(c->PagesFor("iOS").review.en, "https://apps.example/t");
    EXPECT_EQ(c->PagesFor("Mac OS X").review.ja, "https://apps.example/t");
    EXPECT_EQ(c->PagesFor("Android").review.ja, "https://s.example/ja");
    EXPECT_EQ(c->PagesFor("Linux").review.en, "https://s.example/en");
    const auto pages = c->PagesFor("Linux");
    EXPECT_EQ(pages.officialSite.ja, "https://t.example/");
    // A language left out of the object stays empty and does not borrow the address of the other
    // language.
    EXPECT_EQ(pages.privacyPolicy.ja, "");
    EXPECT_EQ(pages.privacyPolicy.en, "https://t.example/privacy");
    EXPECT_EQ(pages.social.en, "");
    EXPECT_EQ(pages.supportMail, "support@t.example");

    // An address the system's opener would run as something else is refused with its field.
    const struct {
        // The javascript case needs the raw string delimiter j, because its text contains a
        // closing parenthesis followed by a quote, which would end a plain raw string early.
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"pages":{"officialSite":"file:///etc/passwd"}})", "pages.officialSite"},
        {R"j({"pages":{"social":{"ja":"javascript:alert(1)"}}})j", "pages.social"},
        {R"({"pages":{"review":{"apple":{"fr":"https://a.example"}}}})", "pages.review.apple"},
        {R"({"pages":{"privacyPolicy":7}})", "pages.privacyPolicy"},
        {R"({"supportMail":"a@b.example?cc=c@d.example"})", "supportMail"},
    };
    for (const auto& k : cases) {
        error.clear();
        EXPECT_FALSE(NetworkConfig::Parse(k.json, error)) << k.json;
        EXPECT_NE(error.find(k.field), std::string::npos) << error;
    }
}

}  // namespace
