# The layers of the source tree: no include points to a layer above its own
# (scripts/check-layers lists the order; the README's layout section says
# what each layer holds).
set -euo pipefail
scripts/check-layers
echo "includes: every one points down"
