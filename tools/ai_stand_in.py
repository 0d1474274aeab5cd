#!/usr/bin/env python3
"""A local stand-in for the AI teacher, for trying the app without a real service.

Speaks both protocols the app uses: POST <base>/chat/completions (OpenAI-compatible)
and POST <base>/v1beta/models/<model>:generateContent?key=... (Gemini). It answers
word explanations with a short Markdown text about the requested word, the AI
quiz with a choice question and a grading, the parent report with a short
Markdown report on the figures it was given, and every other request with a
friendly line. Nothing it logs carries the key.

    python3 tools/ai_stand_in.py [port] [--mode MODE]     (default 8765, friendly)

Then in the app's settings: AI on, any key, base address http://127.0.0.1:8765/v1
(OpenAI-compatible) or http://127.0.0.1:8765 (Gemini).

--mode plays a hostile or broken server instead, to try the app against it by
hand (the unit tests play the same cases with their own C++ stand-in):

    huge       a 10 MB answer
    endless    an answer that never ends
    images     Markdown with images, HTML images and a table background that
               name a web address and a local file
    redirect   a redirect to another address (which would receive the key)
    bad-utf8   an answer that is not valid UTF-8
"""

import argparse
import json
import re
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HOSTILE_MARKDOWN = ("## 小心\n\n"
                    "![猫](http://127.0.0.1:9/cat.png) 和 ![狗][d]\n\n"
                    "<img src=\"/etc/passwd\"/> <table background=\"http://127.0.0.1:9/bg.png\">"
                    "<tr><td>表格</td></tr></table>\n\n"
                    "[一个链接](https://example.com)\n\n[d]: file:///etc/passwd")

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


def practice_question(prompt: str) -> str:
    listed = re.search(r"单词列表中选出一个单词：(.+?)。", prompt)
    words = [w.strip() for w in listed.group(1).split(",")] if listed else ["apple"]
    word = words[0] or "apple"
    others = [w for w in words[1:3] if w] + ["banana", "pencil"]
    choices = [word] + others[:2]
    return json.dumps({"word": word, "type": "choice",
                       "question": f"下面哪个单词表示我们刚学过的“{word}”？请选出拼写正确的一项。",
                       "choices": choices, "correctAnswer": word}, ensure_ascii=False)


def practice_grade(prompt: str) -> str:
    correct = re.search(r'正确答案是: "(.*)"', prompt)
    answer = re.search(r'小朋友的回答是: "(.*)"', prompt)
    right = bool(correct and answer) and correct.group(1).strip().lower() == answer.group(1).strip().lower()
    word = correct.group(1) if correct else ""
    return json.dumps({"isCorrect": right,
                       "feedback": "答对啦，你真棒！" if right else f"差一点点！正确答案是 {word}，再读一遍吧。",
                       "followUp": f"Can you say {word} three times?"}, ensure_ascii=False)


def parent_report(prompt: str) -> str:
    days = re.search(r"本周学习天数：(\d+)天", prompt)
    weak = re.search(r"相对薄弱的单词分类：(.*?)- 易错单词", prompt)
    return ("### 本周亮点\n\n"
            f"孩子本周学习了 **{days.group(1) if days else 0} 天**，能坚持每天和单词见面，非常难得。\n\n"
            "### 需要多练的地方\n\n"
            f"- 相对薄弱：{weak.group(1) if weak else '暂无'}\n"
            "- 拼写时偶尔漏字母，可以放慢速度\n\n"
            "### 下周小建议\n\n"
            "1. 晚饭后玩 5 分钟**单词卡片**翻翻乐\n"
            "2. 给家里的物品贴上英文小标签\n\n"
            "多鼓励、少比较，孩子会越学越开心！")


def reply_text(prompt: str, user_text: str) -> str:
    if user_text == "请立即选词出题。":
        return practice_question(prompt)
    if user_text == "请立即进行批改和评价。":
        return practice_grade(prompt)
    match = re.search(EXPLAIN_TURN + r"(.+)$", user_text)
    if match:
        return explanation(match.group(1).strip(), "场景" in prompt)
    if "写一份给家长的" in prompt:
        return parent_report(prompt)
    return "Hello! 你好呀，我们一起来学英语吧！"


def wrap(path: str, text: str) -> dict:
    if path.endswith(":generateContent"):
        return {"candidates": [{"content": {"role": "model", "parts": [{"text": text}]}}]}
    return {"choices": [{"message": {"role": "assistant", "content": text}}]}


class Handler(BaseHTTPRequestHandler):
    mode = "friendly"

    def send_json(self, data: bytes, content_type="application/json; charset=utf-8"):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def hostile(self, path: str) -> bool:
        """Answers as the chosen hostile server; False in the friendly mode."""
        if self.mode == "huge":
            self.send_json(json.dumps(wrap(path, "a" * (10 * 1024 * 1024))).encode("utf-8"))
        elif self.mode == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.end_headers()
            opening = json.dumps(wrap(path, "")).split('""')[0] + '"'
            self.wfile.write(opening.encode("utf-8"))
            try:
                while True:
                    self.wfile.write(b"a" * 65536)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif self.mode == "images":
            self.send_json(json.dumps(wrap(path, HOSTILE_MARKDOWN), ensure_ascii=False).encode("utf-8"))
        elif self.mode == "redirect":
            self.send_response(307)
            self.send_header("Location", "http://127.0.0.1:9" + self.path)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.mode == "bad-utf8":
            self.send_json(b'{"choices":[{"message":{"content":"\xc3\x28\xff"}}]}')
        else:
            return False
        return True

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        try:
            body = json.loads(self.rfile.read(length).decode("utf-8"))
        except (ValueError, UnicodeDecodeError):
            self.send_error(400, "body is not JSON")
            return
        path = self.path.split("?", 1)[0]
        if self.hostile(path):
            return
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
    parser = argparse.ArgumentParser(description="A local stand-in for the AI teacher.")
    parser.add_argument("port", nargs="?", type=int, default=8765)
    parser.add_argument("--mode", default="friendly",
                        choices=["friendly", "huge", "endless", "images", "redirect", "bad-utf8"])
    arguments = parser.parse_args()
    Handler.mode = arguments.mode
    ThreadingHTTPServer(("127.0.0.1", arguments.port), Handler).serve_forever()


if __name__ == "__main__":
    main()
