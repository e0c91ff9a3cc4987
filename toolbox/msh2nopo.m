function info = msh2nopo(msh_file, base)
  % MSH2NOPO  Converts a gmsh mesh (ASCII, format 2.2) into the NOPO file BASE.nopo.
  %   INFO = MSH2NOPO(MSH_FILE, BASE) keeps the elements of the highest dimension in the file
  %   (the points, edges and faces that gmsh writes beside a volume mesh are dropped), keeps
  %   only the nodes they use, numbered 1..n in the order of the file, and puts the nodes inside
  %   the edges of quadratic elements in NOPO order. Each element's sub-domain is its physical
  %   group (1 without one). Nodes coincide with points; coordinates are stored, as NOPO stores
  %   them, in single precision. A mesh of faces all in the plane z = 0 is written in 2D.
  %   Element kinds: 3- and 6-node triangles, 4- and 8-node quadrilaterals, 4- and 10-node
  %   tetrahedra, 6- and 15-node wedges, 8- and 20-node hexahedra, all linear or all quadratic.
  %   INFO has fields nodes, elements, kinds (cell of gmsh kind names) and dropped (the count of
  %   lower-dimension elements left out).
  %   gmsh writes this format with  gmsh -3 mesh.geo -format msh22  (or with
  %   Mesh.MshFileVersion = 2.2 in the .geo file); quadratic hexahedra and wedges with 20 and
  %   15 nodes need Mesh.SecondOrderIncomplete = 1.
  text = fileread(msh_file);
  check_format(section(text, 'MeshFormat', msh_file), msh_file);
  nodes = sscanf(section(text, 'Nodes', msh_file), '%f');
  count = nodes(1);
  nodes = reshape(nodes(2:end), 4, []);
  if size(nodes, 2) ~= count
    error('msh2nopo: %s lists %d nodes in $Nodes but holds %d.', msh_file, count, size(nodes, 2));
  end
  [types, tags, conn] = read_elements(section(text, 'Elements', msh_file), msh_file);

  kinds = gmsh_kinds();
  dims = -ones(size(types));
  known = types <= numel(kinds.dim);
  dims(known) = kinds.dim(types(known));
  keep = dims == max(dims);
  info.dropped = nnz(~keep);
  types = types(keep);
  tags = tags(keep);
  conn = conn(keep);
  present = unique(types);
  for t = present(:)'
    if t > numel(kinds.ncge) || kinds.ncge(t) == 0
      error('msh2nopo: %s holds gmsh elements of type %d, which have no NOPO kind.', ...
            msh_file, t);
    end
  end
  orders = unique(kinds.order(present));
  if numel(orders) > 1
    error('msh2nopo: %s mixes linear and quadratic elements; NOPO holds one order per mesh.', ...
          msh_file);
  end

  % Nodes used by the kept elements, renumbered in file order.
  [present_ids, position] = unique(nodes(1, :));
  used = false(1, size(nodes, 2));
  for e = 1:numel(conn)
    [found, where] = ismember(conn{e}, present_ids);
    if ~all(found)
      error('msh2nopo: element %d of %s names a node that $Nodes does not list.', e, msh_file);
    end
    conn{e} = position(where);
    used(conn{e}) = true;
  end
  number = zeros(1, size(nodes, 2));
  number(used) = 1:nnz(used);
  coords = nodes(2:4, used)';

  elements = cell(1, numel(conn));
  for e = 1:numel(conn)
    local = number(conn{e});
    elements{e} = nopo_element(kinds.ncge(types(e)), local(kinds.to_nopo{types(e)}), ...
                               'ndsde', max(tags(e), 1));
  end

  ndim = 3;
  if max(dims) == 2 && all(coords(:, 3) == 0)
    ndim = 2;
    coords = coords(:, 1:2);
  end
  ncge = kinds.ncge(types);
  counts = struct('ndim', ndim, 'ncopnp', 1, 'ntacoo', 1, 'n1', orders - 1, ...
                  'ntri', nnz(ncge == 3), 'nqua', nnz(ncge == 4), 'ntet', nnz(ncge == 5), ...
                  'npen', nnz(ncge == 6), 'nhex', nnz(ncge == 7));
  [~, name] = fileparts(msh_file);
  mesh = nopo_mesh('titre', name, 'nomcre', 'MSH2NOPO', 'counts', counts, 'coords', coords);
  mesh.elements = elements;
  nopo_write(base, mesh);
  info.nodes = size(coords, 1);
  info.elements = numel(elements);
  info.kinds = kinds.name(present);
end

function body = section(text, name, msh_file)
  % The text between $NAME and $EndNAME.
  first = strfind(text, ['$', name]);
  last = strfind(text, ['$End', name]);
  if isempty(first) || isempty(last) || last(1) < first(1)
    error('msh2nopo: %s has no $%s section.', msh_file, name);
  end
  body = text(first(1) + numel(name) + 1:last(1) - 1);
end

function check_format(body, msh_file)
  values = sscanf(body, '%f');
  if numel(values) < 2 || floor(values(1)) ~= 2 || values(2) ~= 0
    error(['msh2nopo: %s is not a gmsh mesh of format 2 in ASCII (found "%s"); ', ...
           'write it with gmsh -format msh22.'], msh_file, strtrim(body));
  end
end

function [types, tags, conn] = read_elements(body, msh_file)
  % Element lines: number, type, tag count, tags, nodes; the node count comes from the type.
  v = sscanf(body, '%f');
  count = v(1);
  kinds = gmsh_kinds();
  types = zeros(1, count);
  tags = zeros(1, count);
  conn = cell(1, count);
  p = 2;
  for e = 1:count
    if p + 2 > numel(v)
      error('msh2nopo: %s ends inside element %d of %d.', msh_file, e, count);
    end
    t = v(p + 1);
    if t < 1 || t > numel(kinds.nodes) || kinds.nodes(t) == 0
      error('msh2nopo: element %d of %s has the unknown gmsh type %d.', e, msh_file, t);
    end
    ntags = v(p + 2);
    last = p + 2 + ntags + kinds.nodes(t);
    if last > numel(v)
      error('msh2nopo: %s ends inside element %d of %d.', msh_file, e, count);
    end
    types(e) = t;
    if ntags > 0
      tags(e) = v(p + 3);
    end
    conn{e} = v(p + 3 + ntags:last)';
    p = last + 1;
  end
end

function k = gmsh_kinds()
  % gmsh element types 1..19 (gmsh numbers): dimension, node count, NOPO geometric kind
  % (0: none), order, and for the kinds NOPO holds the permutation that takes gmsh's node list
  % to NOPO's (vertices, then one node per edge in NOPO's edge order).
  k.name = {'line2', 'tri3', 'quad4', 'tetra4', 'hexa8', 'prism6', 'pyramid5', 'line3', ...
            'tri6', 'quad9', 'tetra10', 'hexa27', 'prism18', 'pyramid14', 'point', 'quad8', ...
            'hexa20', 'prism15', 'pyramid13'};
  k.dim = [1 2 2 3 3 3 3 1 2 2 3 3 3 3 0 2 3 3 3];
  k.nodes = [2 3 4 4 8 6 5 3 6 9 10 27 18 14 1 8 20 15 13];
  k.ncge = [0 3 4 5 7 6 0 0 3 0 5 0 0 0 0 4 7 6 0];
  k.order = [1 1 1 1 1 1 1 2 2 2 2 2 2 2 1 2 2 2 2];
  % Edges as vertex pairs (1-based): NOPO's by geometric kind, gmsh's by gmsh type.
  nopo_edges = {[], [], [1 2; 2 3; 3 1], [1 2; 2 3; 3 4; 4 1], ...
                [1 2; 2 3; 3 1; 1 4; 2 4; 3 4], ...
                [1 2; 2 3; 3 1; 1 4; 2 5; 3 6; 4 5; 5 6; 6 4], ...
                [1 2; 2 3; 3 4; 4 1; 1 5; 2 6; 3 7; 4 8; 5 6; 6 7; 7 8; 8 5]};
  gmsh_edges = cell(1, 19);
  gmsh_edges{9} = [1 2; 2 3; 3 1];
  gmsh_edges{16} = [1 2; 2 3; 3 4; 4 1];
  gmsh_edges{11} = [1 2; 2 3; 3 1; 4 1; 4 3; 4 2];
  gmsh_edges{18} = [1 2; 1 3; 1 4; 2 3; 2 5; 3 6; 4 5; 4 6; 5 6];
  gmsh_edges{17} = [1 2; 1 4; 1 5; 2 3; 2 6; 3 4; 3 7; 4 8; 5 6; 5 8; 6 7; 7 8];
  k.to_nopo = cell(1, 19);
  for t = find(k.ncge)
    if k.order(t) == 1
      k.to_nopo{t} = 1:k.nodes(t);
    else
      ours = sort(nopo_edges{k.ncge(t)}, 2);
      theirs = sort(gmsh_edges{t}, 2);
      [~, edge] = ismember(ours, theirs, 'rows');
      vertices = k.nodes(t) - size(ours, 1);
      k.to_nopo{t} = [1:vertices, vertices + edge'];
    end
  end
end
