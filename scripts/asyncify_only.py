#!/usr/bin/env python3
"""Prints the functions of the page that can be on the stack at the backend's wait, the list that
platform/browser/asyncify_only/VERSION.txt holds for emscripten VERSION, from the page's build
folder, or writes them to the file given second once they are known:
    scripts/asyncify_only.py build-web platform/browser/asyncify_only/3.1.6.txt
The page's link reads that file, so a shell's > would empty it before the link runs. Run it after
a change that adds a wait or moves one, with each emscripten that has a list (the page's tests
fail where the list differs from what this prints).

The page is linked again with the function names kept, and its module optimised as the link does
before Asyncify instruments it, so that the names are those that Asyncify sees. A function can
wait if it calls the page's one asynchronous import, a function that can wait, or the backend's
wait(double) through its pointer: no other call through a pointer reaches a wait (the backend's
other methods, the C library's and the C++ runtime's handlers never do). A call that an exception
can leave is made through the page's script, invoke_* then dynCall_*, with the callee's place in
the table as a constant, so its callee is known; the dynCall_* it passes through waits too."""
import os
import re
import shlex
import subprocess
import sys
import tempfile

build = sys.argv[1]
link = subprocess.run(["ninja", "-C", build, "-t", "commands", "ballistics.html"],
                      check=True, capture_output=True, text=True).stdout.splitlines()[-1]
link = link.removeprefix(": && ").split(" && ")[0]
with tempfile.TemporaryDirectory() as work:
    args = shlex.split(link)
    args[args.index("-o") + 1] = os.path.join(work, "page.html")
    # Emscripten's debug mode keeps the linked module as it goes to wasm-opt; linking with
    # Debian's emscripten needs its node modules.
    env = dict(os.environ, EMCC_DEBUG="1", EMCC_TEMP_DIR=work, NODE_PATH="/usr/share/nodejs")
    relink = subprocess.run(args + ["--profiling-funcs"], cwd=build, capture_output=True,
                            text=True, env=env)
    if relink.returncode != 0:
        sys.exit(relink.stderr)
    # The module Asyncify sees is the one emscripten's own wasm-opt run with --asyncify takes in,
    # the debug copy saved just before it, after the optimisations that run before Asyncify in
    # that command. Both are read from the log, since their names and the options change from one
    # emscripten to the next.
    linked = command = None
    for line in relink.stderr.splitlines():
        if m := re.search(r"saving debug copy (\S+\.wasm)$", line):
            linked = m[1]
        elif (m := re.search(r"executed (\S*wasm-opt .*)$", line)) and " --asyncify" in line:
            command = shlex.split(m[1])
            break
    if not linked or not command:
        sys.exit("emscripten's log does not show its wasm-opt run with --asyncify")
    output = command.index("-o")
    options = [arg for number, arg in enumerate(command[1:], 1)
               if number not in (output, output + 1) and not arg.endswith(".wasm")
               and arg != "--asyncify" and not arg.startswith("--pass-arg=asyncify")]
    optimised = os.path.join(work, "optimised.wasm")
    subprocess.run(["wasm-opt", linked, *options, "-o", optimised], check=True)
    text = subprocess.run(["wasm-dis", optimised], check=True, capture_output=True,
                          text=True).stdout.split("\n")


def signature(header):
    params = " ".join(re.findall(r"\(param (?:\$\S+ )?([^)]*)\)", header)).split()
    results = " ".join(re.findall(r"\(result ([^)]*)\)", header)).split()
    return tuple(params), tuple(results)


wasm_type = {"i": "i32", "j": "i64", "f": "f32", "d": "f64"}


def invoke_signature(letters):
    results = () if letters[0] == "v" else (wasm_type[letters[0]],)
    return tuple(wasm_type[c] for c in letters[1:]), results


signatures = {}
types = {}
imports = {}
table = []
calls = {}
pointer_calls = {}
invoked_calls = {}
function = None
for number, line in enumerate(text):
    if m := re.match(r" \(type \$(\S+) \(func(.*)\)\)$", line):
        types[m[1]] = signature(m[2])
    elif m := re.match(r' \(import "[^"]*" "([^"]*)" \(func \$(\S+)(.*)\)\)$', line):
        imports[m[2]] = m[1]
        signatures[m[2]] = signature(m[3])
    elif m := re.match(r" \(elem (?:\$\S+ )?\(i32.const 1\) (.*)\)$", line):
        table = [name[1:] for name in m[1].split()]
    elif m := re.match(r" \(func \$(\S+)(.*)$", line):
        function = m[1]
        signatures[function] = signature(m[2])
        calls[function] = set()
        pointer_calls[function] = set()
        invoked_calls[function] = set()
    elif function:
        for callee in re.findall(r"\((?:call|return_call) \$(\S+)", line):
            # A name's own parentheses are escaped: a bare one closes the call.
            callee = callee.rstrip(")")
            calls[function].add(callee)
            invoked = imports.get(callee, "")
            if invoked.startswith("invoke_"):
                letters = invoked.removeprefix("invoke_")
                if m := re.match(r"\(i32.const (\d+)\)$", text[number + 1].strip()):
                    calls[function].add(table[int(m[1]) - 1])
                    invoked_calls[function].add((letters, table[int(m[1]) - 1]))
                else:
                    pointer_calls[function].add(invoke_signature(letters))
        for called in re.findall(r"call_indirect (?:\$\S+ )?\(type \$(\S+)\)", line):
            if not function.startswith("dynCall_"):
                pointer_calls[function].add(types[called])

wait_signature = (("i32", "f64"), ())
backend_waits = {name for name in table if signatures[name] == wait_signature}
waits = {name for name, field in imports.items() if field.startswith("__asyncjs__")}
imported = set(waits)
changed = True
while changed:
    changed = False
    for name, callees in calls.items():
        if name in waits:
            continue
        through_pointer = wait_signature in pointer_calls[name]
        if callees & waits or (through_pointer and backend_waits & waits):
            waits.add(name)
            changed = True


for name in list(waits):
    for letters, callee in invoked_calls.get(name, ()):
        if callee in waits:
            waits.add("dynCall_" + letters)


def readable(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m[1], 16)), name)


listed = "".join(readable(name) + "\n" for name in sorted(waits - imported))
if len(sys.argv) > 2:
    with open(sys.argv[2], "w", encoding="utf-8") as file:
        file.write(listed)
else:
    sys.stdout.write(listed)
