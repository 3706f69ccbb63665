#!/usr/bin/env python3
"""Checks data files against the file schema with the jsonschema package, all in one process.

usage: schema_check.py SCHEMA FILE...
Prints one JSON line per file: {"file": FILE, "errors": ["/pointer: message", ...]}.
Exit status 3 when the jsonschema package is missing.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    sys.stderr.write("python3-jsonschema is missing: run scripts/deps.sh "
                     "(or: apt-get install python3-jsonschema)\n")
    sys.exit(3)


def pointer(error):
    return "/" + "/".join(str(p).replace("~", "~0").replace("/", "~1")
                          for p in error.absolute_path)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        errors = sorted(pointer(e) + ": " + e.message for e in validator.iter_errors(document))
        print(json.dumps({"file": path, "errors": errors}))


main()
