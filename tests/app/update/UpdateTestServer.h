#pragma once
// A local stand-in of the maker's update server for the update tests: a small
// python3 HTTP server on 127.0.0.1 (update_server.py) that answers from files
// the test writes.
//
//   /driver/query/?device=D      the content of "query-D"
//   /driver/download/?uid=U      the content of "download-U"
//   /files/NAME                  the content of "file-NAME"
// A missing file answers 404, unless the entry has a behaviour. "<name>.status" holds another status code,
// "<name>.slow" a number of seconds to spread the body over (in 16 pieces),
// "<name>.hold" a byte count after which the body waits until the entry is released,
// "<name>.behaviour" one of the hostile behaviours below (Behaviour).
// Every request is logged with its path, query and User-Agent.

#include "support/BuildPaths.h"
#include "support/ReactionDeadline.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <thread>

namespace varnel::testing
{
class UpdateTestServer
{
public:
    // Starts update_server.py on a fresh folder; or, when VARNEL_TEST_UPDATE_SERVER_FOLDER
    // names the folder of a server that already runs (the Windows tests under Wine, whose
    // script starts it), serves from there after emptying it.
    UpdateTestServer()
    {
        const auto external = juce::SystemStats::getEnvironmentVariable("VARNEL_TEST_UPDATE_SERVER_FOLDER", {});
        if (external.isNotEmpty())
        {
            folder = juce::File(external);
            for (const auto& entry : folder.findChildFiles(juce::File::findFiles, false))
                if (entry.getFileName() != "port")
                    entry.deleteFile();
            started = true;
        }
        else
        {
            folder = juce::File::createTempFile("update-server");
            folder.createDirectory();
            const juce::String python = juce::File("/usr/bin/python3").existsAsFile() ? "/usr/bin/python3" : "python3";
            started = process.start(juce::StringArray{python, paths::updateServerScript, folder.getFullPathName()}, 0);
            ownsProcess = started;
        }
        const auto portFile = folder.getChildFile("port");
        // The interpreter's start takes seconds on a loaded machine.
        const auto end = std::chrono::steady_clock::now() + reactionDeadline;
        while (started && !portFile.existsAsFile() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port = portFile.loadFileAsString().trim().getIntValue();
    }
    ~UpdateTestServer()
    {
        if (!ownsProcess)
            return;
        process.kill();
        folder.deleteRecursively();
    }

    bool isRunning() const { return started && port > 0; }
    // "http://127.0.0.1:<port>/": the site root the tests give the update code.
    juce::String siteRoot() const { return "http://127.0.0.1:" + juce::String(port) + "/"; }

    void setQuery(const juce::String& device, const juce::String& body) { write("query-" + device, body); }
    void setDownload(const juce::String& uid, const juce::String& body) { write("download-" + uid, body); }
    void setFile(const juce::String& name, const juce::MemoryBlock& content)
    {
        folder.getChildFile("file-" + name).replaceWithData(content.getData(), content.getSize());
    }
    void setStatus(const juce::String& entry, int status) { write(entry + ".status", juce::String(status)); }
    void setSlow(const juce::String& entry, double seconds) { write(entry + ".slow", juce::String(seconds)); }
    // The entry's body stops after `bytes` bytes until release(entry); a minute at most.
    void holdAfter(const juce::String& entry, juce::int64 bytes) { write(entry + ".hold", juce::String(bytes)); }
    // Lets go every request of the entry held at this moment. "<name>.release" counts the
    // releases, and a request waits for one after its own start: a release is never taken
    // back by setting the entry up again before the server has seen it.
    void release(const juce::String& entry)
    {
        const auto count = folder.getChildFile(entry + ".release").loadFileAsString().getIntValue();
        write(entry + ".release", juce::String(count + 1));
    }

    // How a hostile server answers for an entry instead of the plain answer.
    enum class Behaviour
    {
        truncated,  // announces more bytes than it sends, then closes
        stall,      // accepts the request and never answers, until release(entry)
        trickle,    // announces the body, then sends a byte every 200 ms but never the last, until release(entry)
        endless,    // no length, bytes without end until the client goes
        chunked,    // chunked pieces of the body without end, no length
        hugeLength, // announces a petabyte, sends a few bytes, closes
        redirect    // 302 to the entry's ".location" text
    };
    void setBehaviour(const juce::String& entry, Behaviour behaviour)
    {
        static const char* names[] = {"truncated", "stall", "trickle", "endless", "chunked", "huge", "redirect"};
        write(entry + ".behaviour", names[static_cast<int>(behaviour)]);
    }
    void setRedirect(const juce::String& entry, const juce::String& location)
    {
        setBehaviour(entry, Behaviour::redirect);
        write(entry + ".location", location);
    }
    int getPort() const { return port; }
    void remove(const juce::String& entry) { folder.getChildFile(entry).deleteFile(); }
    juce::String fileUrl(const juce::String& name) const { return siteRoot() + "files/" + name; }

    struct Request
    {
        juce::String path;
        juce::String query;
        juce::String userAgent;
    };
    juce::Array<Request> requests() const
    {
        juce::Array<Request> list;
        juce::StringArray lines;
        lines.addLines(folder.getChildFile("requests.log").loadFileAsString());
        for (const auto& line : lines)
        {
            const auto entry = juce::JSON::parse(line);
            if (entry.isObject())
                list.add({entry["path"].toString(), entry["query"].toString(), entry["ua"].toString()});
        }
        return list;
    }
    void clearRequests() { folder.getChildFile("requests.log").deleteFile(); }

private:
    void write(const juce::String& name, const juce::String& text) { folder.getChildFile(name).replaceWithText(text); }

    juce::File folder;
    juce::ChildProcess process;
    bool started = false;
    bool ownsProcess = false;
    int port = 0;
};
} // namespace varnel::testing
