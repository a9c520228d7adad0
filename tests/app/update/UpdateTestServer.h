#pragma once
// A local stand-in of the maker's update server for the update tests: a small
// python3 HTTP server on 127.0.0.1 that answers from files the test writes.
//
//   /driver/query/?device=D      the content of "query-D"
//   /driver/download/?uid=U      the content of "download-U"
//   /files/NAME                  the content of "file-NAME"
// A missing file answers 404. "<name>.status" holds another status code,
// "<name>.slow" a number of seconds to spread the body over (in 16 pieces).
// Every request is logged with its path, query and User-Agent.

#include <juce_core/juce_core.h>

#include <chrono>
#include <thread>

namespace varnel::testing
{
class UpdateTestServer
{
public:
    UpdateTestServer() : folder(juce::File::createTempFile("update-server"))
    {
        folder.createDirectory();
        const auto script = folder.getChildFile("server.py");
        script.replaceWithText(serverScript);
        const juce::String python = juce::File("/usr/bin/python3").existsAsFile() ? "/usr/bin/python3" : "python3";
        started = process.start(juce::StringArray{python, script.getFullPathName(), folder.getFullPathName()}, 0);
        const auto portFile = folder.getChildFile("port");
        for (int i = 0; i < 500 && started && !portFile.existsAsFile(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port = portFile.loadFileAsString().trim().getIntValue();
    }
    ~UpdateTestServer()
    {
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

    static constexpr const char* serverScript = R"PY(
import http.server, json, os, sys, time, urllib.parse

root = sys.argv[1]

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with open(os.path.join(root, 'requests.log'), 'a') as log:
            log.write(json.dumps({'path': url.path, 'query': url.query,
                                  'ua': self.headers.get('User-Agent', '')}) + '\n')
        name = None
        if url.path == '/driver/query/':
            name = 'query-' + query.get('device', [''])[0]
        elif url.path == '/driver/download/':
            name = 'download-' + query.get('uid', [''])[0]
        elif url.path.startswith('/files/'):
            name = 'file-' + url.path[len('/files/'):]
        path = os.path.join(root, name) if name and '/' not in name else None
        if path is None or not os.path.isfile(path):
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        with open(path, 'rb') as f:
            body = f.read()
        status = 200
        if os.path.isfile(path + '.status'):
            status = int(open(path + '.status').read().strip())
        slow = 0.0
        if os.path.isfile(path + '.slow'):
            slow = float(open(path + '.slow').read().strip())
        self.send_response(status)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        try:
            if slow > 0:
                step = max(1, len(body) // 16)
                for at in range(0, len(body), step):
                    self.wfile.write(body[at:at + step])
                    self.wfile.flush()
                    time.sleep(slow / 16)
            else:
                self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
with open(os.path.join(root, 'port.tmp'), 'w') as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(root, 'port.tmp'), os.path.join(root, 'port'))
server.serve_forever()
)PY";

    juce::File folder;
    juce::ChildProcess process;
    bool started = false;
    int port = 0;
};
} // namespace varnel::testing
