#!/usr/bin/env python3
"""A local stand-in for the AI teacher, for trying the app without a real service.

Speaks both protocols the app uses: POST <base>/chat/completions (OpenAI-compatible)
and POST <base>/v1beta/models/<model>:generateContent?key=... (Gemini). It answers
word explanations with a short Markdown text about the requested word, and every
other request with a friendly line. Nothing it logs carries the key.

    python3 tools/ai_stand_in.py [port]     (default 8765)

Then in the app's settings: AI on, any key, base address http://127.0.0.1:8765/v1
(OpenAI-compatible) or http://127.0.0.1:8765 (Gemini).
"""

import json
import re
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

EXPLAIN_TURN = "请给我讲解单词："


def explanation(word: str, scenes: bool) -> str:
    if scenes:
        return (f"## 和 **{word}** 一起玩\n\n"
                f"1. 早上起床时：*I see a {word}!* —— 我看到一个 {word}！\n"
                f"2. 和小伙伴做游戏：*Let's draw a {word}.* —— 我们来画一个 {word} 吧。\n\n"
                "试着大声读一读，再自己造一个句子吧！")
    return (f"## {word}\n\n"
            f"想象一下，你的小手正指着一个 **{word}**。\n\n"
            f"- 读一读：**{word}**\n"
            f"- 拼一拼：{' - '.join(word)}\n\n"
            "每天读三遍，你一定能记住它！")


def reply_text(prompt: str, user_text: str) -> str:
    match = re.search(EXPLAIN_TURN + r"(.+)$", user_text)
    if match:
        return explanation(match.group(1).strip(), "场景" in prompt)
    return "Hello! 你好呀，我们一起来学英语吧！"


class Handler(BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        try:
            body = json.loads(self.rfile.read(length).decode("utf-8"))
        except (ValueError, UnicodeDecodeError):
            self.send_error(400, "body is not JSON")
            return
        path = self.path.split("?", 1)[0]
        if path.endswith("/chat/completions"):
            messages = body.get("messages", [])
            prompt = messages[0]["content"] if messages else ""
            text = reply_text(prompt, messages[-1]["content"] if messages else "")
            answer = {"choices": [{"message": {"role": "assistant", "content": text}}]}
        elif path.endswith(":generateContent"):
            contents = body.get("contents", [])
            last = contents[-1]["parts"][0]["text"] if contents else ""
            system = body.get("systemInstruction", {}).get("parts", [{}])[0].get("text", last)
            answer = {"candidates": [{"content": {"role": "model",
                                                  "parts": [{"text": reply_text(system, last)}]}}]}
        else:
            self.send_error(404)
            return
        data = json.dumps(answer, ensure_ascii=False).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, fmt, *args):
        # The request line may carry the Gemini key in its query: log the path only.
        sys.stderr.write(f"{self.command} {self.path.split('?', 1)[0]}\n")


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8765
    ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()


if __name__ == "__main__":
    main()
