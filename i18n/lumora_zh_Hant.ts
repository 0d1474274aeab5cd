<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AiService</name>
    <message>
        <location filename="../src/core/ai_service/ai_client.cpp" line="+347"/>
        <source>回答过长</source>
        <translation>回答過長</translation>
    </message>
</context>
<context>
    <name>SpeakerButton</name>
    <message>
        <location filename="../src/views/components/SpeakerButton.qml" line="+8"/>
        <source>朗读</source>
        <translation>朗讀</translation>
    </message>
</context>
</TS>
