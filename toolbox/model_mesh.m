function mesh = model_mesh(Node, Elt)
  % MODEL_MESH  The model matrices Node and Elt (as zelgrid returns them) as the arrays that the
  % native calls take. Elements refer to nodes by their number (column 1 of Node); the arrays
  % below refer to them by their 0-based row of Node. MESH has the fields:
  %   count    number of nodes N (rows of Node)
  %   coords   N-by-3 coordinates x, y, z (columns 5 to 7 of Node)
  %   groups   one entry per element group of Elt, in order: name (the kind named in its
  %            header row), element (the velmat element that computes it: t3a, t6a, q4a, q8a
  %            are t3p, t6p, q4p, q8p with problem kind 3, tria3 is dktp, the others keep their
  %            name), nodes (per element), conn (int32, nodes by elements, 0-based node rows),
  %            subdomain (one value per element, the column after the nodes) and first (0-based
  %            index of the group's first element in the whole mesh)
  %   graph    the inputs that follow the command name in velmat('meshGraph', mesh.graph{:}):
  %            N, group count, stride, first, count, nodes and conn (int32, every element
  %            padded to the stride with -1)
  % The coordinates of element e of group g are mesh.coords(double(conn(:, e)) + 1, :) with
  % conn = mesh.groups(g).conn.
  if size(Node, 2) < 7
    error('model_mesh: Node has %d columns; expected 7 (number, 0, 0, reference, x, y, z).', ...
          size(Node, 2));
  end
  mesh.count = size(Node, 1);
  mesh.coords = Node(:, 5:7);
  row = -ones(max([Node(:, 1); 0]), 1);
  row(Node(:, 1)) = 0:mesh.count - 1;

  heads = find(Elt(:, 1) == -1)';
  ends = [heads(2:end) - 1, size(Elt, 1)];
  mesh.groups = struct('name', {}, 'element', {}, 'nodes', {}, 'conn', {}, 'subdomain', {}, ...
                       'first', {});
  first = 0;
  for g = 1:numel(heads)
    header = Elt(heads(g), 2:end);
    stop = find(header == 0, 1);
    if isempty(stop)
      stop = numel(header) + 1;
    end
    name = char(header(1:stop - 1));
    [nodes, element] = element_nodes(name);
    if nodes + 1 > size(Elt, 2)
      error('model_mesh: Elt has %d columns; a %s element needs %d.', size(Elt, 2), name, ...
            nodes + 1);
    end
    rows_of_group = heads(g) + 1:ends(g);
    numbers = Elt(rows_of_group, 1:nodes)';
    known = numbers >= 1 & numbers <= numel(row) & numbers == round(numbers);
    if all(known(:))
      known(:) = row(numbers) >= 0;
    end
    if ~all(known(:))
      error('model_mesh: a %s element names node %g, which Node does not hold.', name, ...
            numbers(find(~known, 1)));
    end
    rows_of_nodes = row(numbers);
    mesh.groups(g).name = name;
    mesh.groups(g).element = element;
    mesh.groups(g).nodes = nodes;
    mesh.groups(g).conn = int32(reshape(rows_of_nodes, nodes, []));
    mesh.groups(g).subdomain = Elt(rows_of_group, nodes + 1);
    mesh.groups(g).first = first;
    first = first + numel(rows_of_group);
  end

  stride = max([mesh.groups.nodes, 0]);
  conn = -ones(stride, first, 'int32');
  for g = 1:numel(mesh.groups)
    group = mesh.groups(g);
    conn(1:group.nodes, group.first + 1:group.first + size(group.conn, 2)) = group.conn;
  end
  counts = zeros(1, numel(mesh.groups));
  for g = 1:numel(mesh.groups)
    counts(g) = size(mesh.groups(g).conn, 2);
  end
  mesh.graph = {mesh.count, numel(mesh.groups), stride, int32([mesh.groups.first]), ...
                int32(counts), int32([mesh.groups.nodes]), conn(:)};
end

function [n, element] = element_nodes(name)
  % Nodes per element of the kinds that zelgrid writes and the elements velmat computes, and
  % the velmat element of each kind.
  names = {'t3p', 't6p', 'q4p', 'q8p', 'tetra4', 'tetra10', 'penta6', 'penta15', 'hexa8', ...
           'hexa20', 't3a', 't6a', 'q4a', 'q8a', 'q9a', 'q5p', 'tria3', 'mitc4', 'dktp'};
  nodes = [3 6 4 8 4 10 6 15 8 20 3 6 4 8 9 5 3 4 3];
  elements = names;
  elements(11:14) = {'t3p', 't6p', 'q4p', 'q8p'};
  elements{17} = 'dktp';
  k = find(strcmp(name, names));
  if isempty(k)
    error('model_mesh: unknown element name ''%s'' in a header row of Elt.', name);
  end
  n = nodes(k);
  element = elements{k};
end
